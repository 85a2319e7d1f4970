#pragma once
// PostScript and TeX (Textures) figure files: the back end of the paper
// renderer (paper_figure.h) that writes the drawing operations of a figure
// (paper_drawing.h) as PostScript text, in the paper frame `page` (points of
// 1/72 inch, x1 = y1 = 0, width W = x2, height Hp = y2, y grows upward).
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

#include <ostream>
#include <string>

#include "graphics/paper_drawing.h"
#include "platform/file_access.h"
#include "platform/paper_canvas.h"
#include "records/plot_frame.h"

// A figure file being written, with the name the user gave it; it replaces
// an existing file of that name only once it is complete. The name's ending
// chooses the format (paper_canvas.h): PostScript or Encapsulated PostScript
// text written into stream, or a PDF, SVG or PNG page that the cairo back end
// (paper_cairo.h) draws into it. The TeX form is for PostScript files only:
// the others hold the plain figure.
struct FigureFile : OutputFile {
  PaperFormat format = PaperFormat::postScript;
};

// ---- The file as a whole ------------------------------------------------------

// Asks "    Name the PostScript File = " and reads the name (readFileName:
// refused names are asked for again). An empty name gives false and nothing
// else happens. Otherwise creates (or replaces) the file; true when it is
// open. A file that cannot be created is reported with its format, its name
// and the reason, and gives false.
// An EPS, PDF, SVG or PNG name given while texFormat is on brings, when
// plainFigureNoted is false, the note that such files hold the plain figure
// and a RETURN pause, and sets plainFigureNoted. Without the two, no note.
bool figureFileDialogue(FigureFile& figure, bool texFormat, bool& plainFigureNoted);
bool figureFileDialogue(FigureFile& figure);
// Its two steps apart, for a figure whose file is named before it is drawn:
// the question (false for an empty name), and the creation of the named file.
bool askFigureFileName(FigureFile& figure, bool texFormat, bool& plainFigureNoted);
bool createFigureFile(FigureFile& figure);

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

// Writes the trailer, closes the file and checks that everything reached it.
// On success figureNumber is advanced and true returned; on a failed write or
// close the fault is reported with the file's name and reason, figureNumber
// stays as it was and false is returned.
bool finishFigureFile(FigureFile& figure, const PageSettings& page, const std::string& caption,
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

// A whole figure file, once figureFileDialogue or createFigureFile has opened
// it: header, the drawing, then finishFigureFile; or, whatever texFormat
// says, for an EPS file the figure alone ("%!PS-Adobe-3.0 EPSF-3.0", its
// title "Figure n. caption", the bounding box and its high-resolution copy
// that of the PDF page, 0 0 W + 70 Hp + 35, the 30 lines of the mark
// procedures, "35 25 translate", the drawing, "showpage", "%%Trailer",
// "%%EOF"), and for a PDF, SVG or PNG file the drawing on its page. False
// when it could not be written (a fault of the file or of cairo's, reported
// with the file's format, name and reason); each file written advances
// figureNumber.
bool writeFigureFile(FigureFile& figure, const PaperDrawing& drawing, const std::string& caption,
                     bool texFormat, int16_t& figureNumber);
