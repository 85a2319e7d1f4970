#pragma once
// A figure frame: on the screen in pixels (y grows downward), on paper in
// PostScript points of 1/72 inch (y grows upward).

#include <cstdint>

struct PlotFrame {
  int16_t originX = 0;  // horizontal position of the plot's zero point
  int16_t originY = 0;  // vertical position of the zero point (paper: zero level)
  int16_t x1 = 0;       // left edge (paper: always 0)
  int16_t y1 = 0;       // top edge (paper: bottom edge, always 0)
  int16_t x2 = 0;       // right edge (paper: width in points)
  int16_t y2 = 0;       // bottom edge (paper: height in points)
  int16_t centreX = 0;  // centre about which the screen frame is placed
  int16_t centreY = 0;
};

// The paper frame has the layout of a screen frame.
using PageSettings = PlotFrame;
