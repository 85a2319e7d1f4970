#pragma once
// Figure files drawn with cairo: PDF, SVG and PNG pages of a figure, drawn with
// the operations a PostScript figure uses (paths of moveto and lineto, stroke,
// line width, grey level, text in the Symbol face) in the same coordinates:
// points of 1/72 inch, y growing upward from the corner (0, 0) of the frame.
//
// The page is the PostScript figure's bounding box: the frame of width x
// height points with 35 points beside it left and right, 25 below and 10
// above, room for the marks' labels. It is painted white first. A PNG page has
// 300 dots per inch, each side rounded to the nearest whole pixel.
//
// Labels are set in the Symbol face (fontconfig's match for "Symbol", Debian's
// fonts-urw-base35 Standard Symbols PS) with the character codes of the
// Symbol encoding, as a PostScript interpreter sets them: "p" prints as pi,
// "-" as a minus sign; its digits are those of a Times-like roman.
//
// cairo draws in a module of its own (paper_module.h), kestron-paper.so,
// loaded at the first page and found as the figure window's module is: next
// to the program, in an installation's library folder, or where the build
// put it.

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

// The formats of a figure file, chosen by the ending of its name. PostScript
// and Encapsulated PostScript (EPS) are written as text (postscript.h); cairo
// draws the others.
enum class PaperFormat : uint8_t { postScript, eps, pdf, svg, png };

// ".eps", ".pdf", ".svg" or ".png" at the end of the name, in any mix of
// cases, gives that format; every other name is a PostScript file.
PaperFormat paperFormatOfName(const std::string& name);
// "EPS", "PDF", "SVG", "PNG" or "PostScript", the format's name for the console.
const char* paperFormatTitle(PaperFormat format);

// Resolution of a PNG page.
constexpr double kPngDotsPerInch = 300.0;

// The margins of the page around the frame, in points.
constexpr int kPaperMarginLeft = 35;
constexpr int kPaperMarginRight = 35;
constexpr int kPaperMarginBelow = 25;
constexpr int kPaperMarginAbove = 10;

struct PaperModule;
struct PaperPage;

// A page being drawn, in the module that draws it.
struct PaperCanvas {
  const PaperModule* module = nullptr;
  PaperPage* page = nullptr;
};

// The page's sides in points for a frame of width x height points.
inline double paperPageWidth(int width) { return width + kPaperMarginLeft + kPaperMarginRight; }
inline double paperPageHeight(int height) { return height + kPaperMarginBelow + kPaperMarginAbove; }

// The page size in whole pixels at 300 dots per inch for a frame of width x
// height points (the bounding box's sides rounded to the nearest pixel).
constexpr double kPngScale = kPngDotsPerInch / 72.0;
inline int pngPixelWidth(int width) {
  return static_cast<int>(std::lround(paperPageWidth(width) * kPngScale));
}
inline int pngPixelHeight(int height) {
  return static_cast<int>(std::lround(paperPageHeight(height) * kPngScale));
}

// A page of the format (PDF, SVG or PNG), written to out, for a frame of
// width x height points, painted white, with a line width of 1, black, and
// the Symbol face at 10 points. Returns "" when the page is ready, else the
// reason: cairo's, or why its module cannot be loaded (and nothing stays
// open).
std::string beginPaperPage(PaperCanvas& canvas, std::ostream& out, PaperFormat format, int width,
                           int height);

// The title a PDF reader shows, with "Orvanti" as the creator, as the
// PostScript file's comments name them; SVG and PNG pages keep no title.
void paperSetTitle(PaperCanvas& canvas, const std::string& title);

// Ends the page and writes all of it to the stream (a PNG page only now), the
// stream flushed; the page is freed. Returns "" when all of it reached the
// stream, else the reason: the system's for a failed write, or cairo's own.
// The stream stays open; its file is closed by whoever opened it.
std::string endPaperPage(PaperCanvas& canvas);

// The drawing operations, as PostScript's: moveto, lineto, closepath, stroke
// (which also begins a new path), newpath, setlinewidth, setgray (0 black,
// 1 white). A path that is only moves strokes nothing.
void paperMoveTo(PaperCanvas& canvas, double x, double y);
void paperLineTo(PaperCanvas& canvas, double x, double y);
void paperClosePath(PaperCanvas& canvas);
void paperStroke(PaperCanvas& canvas);
void paperNewPath(PaperCanvas& canvas);
void paperSetLineWidth(PaperCanvas& canvas, double width);
void paperSetGray(PaperCanvas& canvas, double level);

// The Symbol face at size points for the labels that follow.
void paperSetSymbolFont(PaperCanvas& canvas, double size);
// The advance width in points of a label set in the current face (PostScript's
// stringwidth).
double paperTextWidth(PaperCanvas& canvas, const std::string& text);
// A label with its baseline starting at (x, y), upright, in the current grey.
void paperShowText(PaperCanvas& canvas, double x, double y, const std::string& text);
