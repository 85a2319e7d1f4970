#pragma once
// Figure files rendered to grey pixels by the tools a user has: Ghostscript
// for PostScript, pdftoppm (poppler-utils) for PDF, rsvg-convert (librsvg2-bin)
// for SVG; a PNG read as it is. The pictures are compared ink for ink.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A picture of grey levels (0 black .. 255 white), row by row from the top.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> grey;
  bool empty() const { return width == 0 || height == 0; }
  uint8_t at(int x, int y) const {
    return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
};

// True when gs, pdftoppm and rsvg-convert can all be run.
bool renderingToolsPresent();

// A PostScript figure file cropped to its bounding box, at dpi dots per inch.
Raster renderPostScript(const std::string& path, int dpi);
// An EPS file as it stands, cropped by Ghostscript (-dEPSCrop) to the box it
// declares.
Raster renderEps(const std::string& path, int dpi);
// The page of a PDF file at dpi dots per inch.
Raster renderPdf(const std::string& path, int dpi);
// An SVG file at dpi dots per inch, on white.
Raster renderSvg(const std::string& path, int dpi);
// A PNG file's own pixels, on white. Empty when it cannot be read.
Raster readPng(const std::string& path);

// How many pixels are ink (darker than mid-grey) in one picture with no ink
// within one pixel of the same place in the other, over the area the two
// share: rasterisers differ in the pixels at the edges of a stroke or a
// glyph, a misplaced or missing curve, tick or label shows as stray ink.
int strayInk(const Raster& a, const Raster& b);
// The ink pixels of a picture.
int inkCount(const Raster& picture);

// The stray ink allowed between the renderings of one figure by two tools:
// none was seen with Debian 12's Ghostscript, poppler, librsvg and cairo;
// the limits leave room for other versions and stay below the ink of the
// smallest label (a "0", some 60 pixels at 150 dots per inch), so that a
// label or tick missing or moved, or a curve moved by a point, fails.
constexpr int kStrayInkLimit = 20;     // at 150 dots per inch
constexpr int kStrayInkLimitPng = 40;  // at 300 dots per inch

// Passes when the two pictures have the same size within a pixel and at most
// limit pixels of stray ink; says how many there are and where the first is.
testing::AssertionResult samePicture(const Raster& a, const Raster& b, int limit);
