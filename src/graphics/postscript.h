#pragma once
// PostScript and TeX (Textures) figure text: the back end of the paper
// renderer (paper_figure.h) that writes the drawing operations of a figure
// (paper_drawing.h) as PostScript text, in the paper frame `page` (points of
// 1/72 inch, x1 = y1 = 0, width W = x2, height Hp = y2, y grows upward).
// Which back end writes a file is chosen by its name (figure_file.h).
//
// A figure file is, in this order: header, the operations (axes and marks,
// curves), trailer. Plain files are complete PostScript programs; with
// texFormat on, the PostScript sits in a \special followed by the TeX lines
// that reserve the space and set the numbered caption.
//
// Number formats: int:w is an integer right-aligned in w columns, real:w a
// fixed-point real with two decimals right-aligned in w columns (both grow
// when needed). Every line ends with a single line feed. No writer puts nan or
// inf into a file: coordinates are kept finite and within +-1e5 points.

#include <cstdint>
#include <ostream>
#include <string>

#include "graphics/paper_drawing.h"
#include "records/plot_frame.h"

// The 30 lines of the mark procedures, written by every header (x y label):
// showxhatch, a tick 5 points up and the label centred 20 points below;
// showyhatch, a tick 5 points right and the label ending 15 points left and 2
// below; showqhatch, a tick 5 points left and the label ending 30 points
// right (defined, not used by the figures).
constexpr int kMarkProcedureLines = 30;
extern const char* const kMarkProcedures[kMarkProcedureLines];

// The header: the plain form's "%!PS-Adobe-2.0" lines with the bounding box of
// the figure translated by (160, 560), or "\special{postscript"; then the 30
// lines of the mark procedures showxhatch, showyhatch and showqhatch; then the
// translation of the frame onto the page (TeX: centred in a 12 cm box).
void writeFigureHeader(std::ostream& file, const PageSettings& page, bool texFormat);

// The trailer: "showpage" and the closing comments with "Figure n." and the
// caption, or, in TeX form, the box of Hp + 35 points and the caption
// paragraph. n is figureNumber, which is then advanced by one.
void writeFigureTrailer(std::ostream& file, const PageSettings& page, const std::string& caption,
                        bool texFormat, int16_t& figureNumber);

// ---- The drawing operations ----------------------------------------------------

// Each operation as the lines of the figure file:
// - symbolFont: "/Symbol findfont", "10 scalefont  setfont";
// - outline: moveto at (x, y), lineto (x, y2), (x2, y2), (x2, y), "closepath",
//   "stroke", "newpath"; wide as real:5 pairs, integers as int:2 / int:3;
// - moveTo, lineTo: "x  y  moveto" (wide, real:5) or "x y moveto" (narrow, real:3);
// - xMark, yMark: "x  y  (label) showxhatch" or "... showyhatch", real:5 or real:3;
// - pointPath: "x y moveto" of the last point, the other pairs from the first,
//   eight a line, then "n {lineto} repeat" and "stroke": lineto takes the most
//   recently written pair first, so the path runs from the last point back;
// - columnPath: "/abscissa m def", "m y moveto" of the last height, the other
//   heights eight a line, then "n {/abscissa abscissa step sub def abscissa
//   exch lineto} repeat" and "stroke" (step "1" for the columns of a spectrum,
//   real:1 for a fine grid, whose heights end their line after the last);
// - lineWidth, grey: "w setlinewidth", "g setgray" with one decimal.
void writePaperDrawing(std::ostream& file, const PaperDrawing& drawing);

// The figure alone as Encapsulated PostScript, titled title: "%!PS-Adobe-3.0
// EPSF-3.0", the bounding box and its high-resolution copy that of the PDF
// page, 0 0 W + 70 Hp + 35, the 30 lines of the mark procedures, "35 25
// translate", the drawing, "showpage", "%%Trailer", "%%EOF".
void writeEpsFigure(std::ostream& file, const PaperDrawing& drawing, const std::string& title);

// "Figure n." and the caption, as a figure file names its figure, without
// the trailing blanks of an empty caption.
std::string figureTitle(int16_t number, const std::string& caption);
