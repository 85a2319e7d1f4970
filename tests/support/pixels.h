#pragma once
// Reading back the pixels of the off-screen canvas.

#include "platform/screen_canvas.h"

// A box of canvas pixels, its bounds inclusive.
struct PixelBox {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// The smallest box around every canvas pixel of the colour in the rows top..bottom.
PixelBox boxOfColour(int colour, int top = 0, int bottom = kCanvasHeight - 1);
// True when a pixel of the colour lies in the columns xa..xb and the rows ya..yb.
bool colourInBox(int colour, int xa, int xb, int ya, int yb);
// How many canvas pixels have the colour.
int countOfColour(int colour);
// The highest row in ya..yb holding the colour in the columns xa..xb, as a box
// one row high from the first to the last pixel of the colour in that row
// (empty when there is none).
PixelBox highestRowOfColour(int colour, int xa, int xb, int ya, int yb);
