/*
 * Scans the canvas pixel by pixel for exact matches of a colour. The boxes start inverted (left
 * and top huge, right and bottom -1), so the first match sets all four bounds and a search without
 * a match returns an empty box.
 */
#include "support/pixels.h"

#include <algorithm>

PixelBox boxOfColour(int colour, int top, int bottom) {
  PixelBox box;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < kCanvasWidth; ++x)
      if (canvasPixel(x, y) == colour) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

bool colourInBox(int colour, int xa, int xb, int ya, int yb) {
  for (int x = xa; x <= xb; ++x)
    for (int y = ya; y <= yb; ++y)
      if (canvasPixel(x, y) == colour) return true;
  return false;
}

int countOfColour(int colour) {
  int count = 0;
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x) count += canvasPixel(x, y) == colour ? 1 : 0;
  return count;
}

PixelBox highestRowOfColour(int colour, int xa, int xb, int ya, int yb) {
  PixelBox box;
  // The test of box.empty() comes between rows, so the first row with a match is still scanned to
  // its end.
  for (int y = ya; y <= yb && box.empty(); ++y)
    for (int x = xa; x <= xb; ++x)
      if (canvasPixel(x, y) == colour) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = y;
        box.bottom = y;
      }
  return box;
}
