#pragma once
// Number formats of the figure files: int:w and real:w (two decimals), both
// right-aligned in w columns and growing when needed.

#include <cmath>
#include <ostream>
#include <string>

#include "menus/text.h"
#include "records/plot_frame.h"

// Coordinates beyond this many points from the page origin are far off any
// page; they are held here so that no number in a file becomes unwieldy.
constexpr double kFarOffPage = 1e5;

// A coordinate fit for a file: finite and within +-kFarOffPage; nan gives 0.
inline double paperCoordinate(double v) {
  if (std::isnan(v)) return 0.0;
  return std::fmax(-kFarOffPage, std::fmin(kFarOffPage, v));
}

// real:w of a coordinate or value.
inline std::string paperReal(double v, int width) {
  return formatReal(paperCoordinate(v), width, 2);
}

// int:w.
inline std::string paperInteger(long v, int width) { return formatInteger(v, width); }

// The origin of spectrum curves: the corner (x1, y1) of the page.
inline void placeOriginAtCorner(PlotFrame& page) {
  page.originX = page.x1;
  page.originY = page.y1;
}

// Every line of a figure file ends with a single line feed.
inline void endLine(std::ostream& file) { file << '\n'; }

inline void writeFileLine(std::ostream& file, const std::string& text) {
  file << text;
  endLine(file);
}
