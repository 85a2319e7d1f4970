/*
 * Turns the recorded steps of a paper drawing into PostScript text on a stream, one step after
 * another, in the order of the list. A plain or TeX figure takes three calls: writeFigureHeader,
 * writePaperDrawing, writeFigureTrailer. The header defines the mark procedures and moves the
 * origin, so it has to come before the steps that use both. writeEpsFigure wraps the same steps in
 * a complete file with a single call. Curves are written with their values on the PostScript
 * operand stack, which is why they are drawn from the last point back to the first.
 */
#include "graphics/postscript.h"

#include <cmath>

#include "format/text.h"
#include "numeric/rounding.h"
#include "platform/paper_canvas.h"

namespace {

// The plain figure is moved by (160, 560) onto the page; its bounding box is
// widened by 35 points left and right, 25 below and 10 above.
constexpr int kPageShiftX = 160;
constexpr int kPageShiftY = 560;
constexpr int kBoxLeft = kPageShiftX - 35;
constexpr int kBoxBottom = kPageShiftY - 25;
// The right and top margins lack the frame size, which the header adds: a frame with x2 = 200 gets
// its right limit at 160 + 35 + 200 = 395.
constexpr int kBoxRightMargin = kPageShiftX + 35;
constexpr int kBoxTopMargin = kPageShiftY + 10;

// The TeX box is 12 cm wide: 12 / 2.54 * 72 points.
constexpr double kTexBoxWidth = 340.15748031496065;
// The TeX box is this much higher than the frame, which sits 15 points
// below its top.
constexpr int kTexFrameDrop = 15;
// With 15 of these points above the frame, 20 remain below its bottom edge.
constexpr int kTexBoxExtra = 35;

constexpr int kPerLine = 8;  // values or pairs on one line of a curve

// ---- Numbers and lines ----------------------------------------------------------

// real:w of a coordinate or value.
std::string paperReal(double v, int width) { return formatReal(paperCoordinate(v), width, 2); }

// int:w.
std::string paperInteger(long v, int width) { return formatInteger(v, width); }

// Every line of a figure file ends with a single line feed.
void endLine(std::ostream& file) { file << '\n'; }

void writeFileLine(std::ostream& file, const std::string& text) {
  file << text;
  endLine(file);
}

}  // namespace

// Each procedure takes x, y and a label from the stack and pops the label first, so a call must
// push them in the order x y (label). showxhatch centres its label by moving back half the string
// width; the other two move back the full width, so their labels end at a fixed distance from the
// mark. The list needs exactly kMarkProcedureLines strings: a shortfall would leave null pointers,
// which the writing loops cannot turn into text.
const char* const kMarkProcedures[kMarkProcedureLines] = {
    "/showxhatch",    "{/label exch def",
    "/y exch def",    "/x exch def",
    "x  y  moveto",   "0  5 rlineto",
    "stroke",         "x  y  moveto",
    "0 -20 rmoveto",  "label dup stringwidth pop 2 div neg 0 rmoveto show} def",
    "/showyhatch",    "{/label exch def",
    "/y exch def",    "/x exch def",
    "x  y  moveto",   " 5 0 rlineto",
    "stroke",         "x  y  moveto",
    "-15 -2 rmoveto", "label dup stringwidth pop neg 0 rmoveto show} def",
    "/showqhatch",    "{/label exch def",
    "/y exch def",    "/x exch def",
    "x  y moveto",    " -5 0 rlineto",
    "stroke",         "x  y  moveto",
    "30 -2 rmoveto",  "label dup stringwidth pop neg 0 rmoveto show} def",
};

namespace {

void writePlainHeader(std::ostream& file, const PageSettings& page) {
  writeFileLine(file, "%!PS-Adobe-2.0");
  writeFileLine(file, "%%Creator: Orvanti");
  writeFileLine(file, "%%BoundingBox:" + paperInteger(kBoxLeft, 3) + "  " +
                          paperInteger(kBoxBottom, 3) + "  " +
                          paperInteger(kBoxRightMargin + page.x2, 3) + "  " +
                          paperInteger(kBoxTopMargin + page.y2, 3));
}

void writeTranslation(std::ostream& file, const PageSettings& page, bool texFormat) {
  if (texFormat) {
    // Centres the frame in the box: x2 = 200 gives (340.16 - 200) / 2 = 70.08, written as 70.
    long shiftX = nint((kTexBoxWidth - page.x2) / 2.0);
    // The negative shift puts the top edge of the frame 15 points below the origin: y2 = 100 is
    // moved by -115, so the top lands at -15.
    long shiftY = -(page.y2 + kTexFrameDrop);
    writeFileLine(file, paperInteger(shiftX, 2) + "  " + paperInteger(shiftY, 2) + "  translate");
  } else {
    writeFileLine(
        file, paperInteger(kPageShiftX, 3) + "  " + paperInteger(kPageShiftY, 3) + " translate ");
  }
}

// ---- The drawing operations -------------------------------------------------------

// After item j of a curve's list (j = 0 .. last): a line end every eight items
// and after the last one, else the blank separator.
void separate(std::ostream& file, int j, int last) {
  // With last = 9 the lines end after items 7 and 9; with last = 7 both conditions meet on one
  // item and still give a single line end.
  if (j % kPerLine == kPerLine - 1 || j == last) {
    endLine(file);
  } else {
    file << ' ';
  }
}

// "x  y" (wide, real:5) or "x y" (narrow, real:3).
std::string pointText(double x, double y, PaperNumbers numbers) {
  // The text ends in blanks so that callers can append the operator name directly.
  if (numbers == PaperNumbers::wide) return paperReal(x, 5) + "  " + paperReal(y, 5) + "  ";
  return paperReal(x, 3) + " " + paperReal(y, 3) + " ";
}

// Three sides are drawn as lines and closepath adds the fourth, back to (x, y). In the integer
// form the casts drop any fraction, so 72.9 becomes 72.
void writeOutline(std::ostream& file, const PaperStep& step) {
  if (step.numbers == PaperNumbers::integers) {
    const long x1 = static_cast<long>(step.x), y1 = static_cast<long>(step.y);
    const long x2 = static_cast<long>(step.x2), y2 = static_cast<long>(step.y2);
    writeFileLine(file, paperInteger(x1, 2) + "  " + paperInteger(y1, 2) + "  moveto");
    writeFileLine(file, paperInteger(x1, 2) + "  " + paperInteger(y2, 3) + "  lineto");
    writeFileLine(file, paperInteger(x2, 3) + "  " + paperInteger(y2, 3) + "  lineto");
    writeFileLine(file, paperInteger(x2, 2) + "  " + paperInteger(y1, 3) + "  lineto");
  } else {
    writeFileLine(file, pointText(step.x, step.y, step.numbers) + "moveto");
    writeFileLine(file, pointText(step.x, step.y2, step.numbers) + "lineto");
    writeFileLine(file, pointText(step.x2, step.y2, step.numbers) + "lineto");
    writeFileLine(file, pointText(step.x2, step.y, step.numbers) + "lineto");
  }
  writeFileLine(file, "closepath");
  writeFileLine(file, "stroke");
  writeFileLine(file, "newpath");
}

// The operands go out as x, y, label, the order the mark procedures expect. Numbers other than
// wide ones take width 3.
void writeMark(std::ostream& file, const PaperStep& step) {
  const int width = step.numbers == PaperNumbers::wide ? 5 : 3;
  const char* procedure = step.operation == PaperOperation::xMark ? ") showxhatch" : ") showyhatch";
  writeFileLine(file, paperReal(step.x, width) + "  " + paperReal(step.y, width) + "  (" +
                          step.label + procedure);
}

// Starts at the last point and leaves the others on the stack, where each lineto pops the topmost
// pair. For points p0, p1, p2 it moves to p2, pushes p0 and p1, and "2 {lineto} repeat" draws to
// p1 and then p0. At least one point is required, since the end index is size() - 1, and ys must
// be as long as xs.
void writePointPath(std::ostream& file, const PaperStep& step) {
  const int count = static_cast<int>(step.xs.size());
  const std::size_t end = step.xs.size() - 1;
  writeFileLine(file, paperReal(step.xs[end], 3) + " " + paperReal(step.ys[end], 3) + " moveto");
  const int last = count - 2;
  for (int j = 0; j <= last; ++j) {
    const std::size_t at = static_cast<std::size_t>(j);
    file << paperReal(step.xs[at], 3) << ' ' << paperReal(step.ys[at], 3);
    separate(file, j, last);
  }
  // The repeat count must equal the number of pairs pushed; a larger one would underflow the
  // stack, a smaller one would leave points undrawn.
  writeFileLine(file, paperInteger(count - 1, 3) + " {lineto} repeat");
  writeFileLine(file, "stroke");
}

void writeColumnPath(std::ostream& file, const PaperStep& step) {
  const int count = static_cast<int>(step.ys.size()) - 1;
  const long columns = static_cast<long>(step.x);
  writeFileLine(file, "/abscissa " + paperInteger(columns, 3) + " def");
  writeFileLine(file, paperReal(step.x, 3) + " " +
                          paperReal(step.ys[static_cast<std::size_t>(count)], 3) + " moveto");
  const bool fine = step.numbers == PaperNumbers::fineColumns;
  for (int j = 0; j < count; ++j) {
    file << paperReal(step.ys[static_cast<std::size_t>(j)], 3);
    // In the other form the last value gets no line end of its own: with ten values the repeat
    // count follows the last two on their line, which PostScript reads the same way.
    if (fine) {
      separate(file, j, count - 1);
    } else if (j % kPerLine == kPerLine - 1) {
      endLine(file);
    } else {
      file << ' ';
    }
  }
  // For fine columns x2 carries the step width, not a position; two decimals are enough for a step
  // of 0.25.
  const std::string stepText = fine ? paperReal(step.x2, 1) : std::string("1");
  // exch puts the new abscissa below the ordinate already on the stack, giving lineto its operands
  // in the order x y.
  writeFileLine(file, paperInteger(count, 3) + " {/abscissa abscissa " + stepText +
                          " sub def abscissa exch lineto} repeat");
  writeFileLine(file, "stroke");
}

// moveTo and lineTo only extend the current path and need a later stroke step, while the outline
// and the two curve paths stroke themselves. There is no default case, so an operation not listed
// here writes nothing.
void writeStep(std::ostream& file, const PaperStep& step) {
  switch (step.operation) {
    case PaperOperation::symbolFont:
      // Has to precede the first mark, because the mark procedures measure and show their labels
      // in the current font.
      writeFileLine(file, "/Symbol findfont");
      writeFileLine(file, "10 scalefont  setfont");
      break;
    case PaperOperation::outline:
      writeOutline(file, step);
      break;
    case PaperOperation::moveTo:
      writeFileLine(file, pointText(step.x, step.y, step.numbers) + "moveto");
      break;
    case PaperOperation::lineTo:
      writeFileLine(file, pointText(step.x, step.y, step.numbers) + "lineto");
      break;
    case PaperOperation::stroke:
      writeFileLine(file, "stroke");
      break;
    case PaperOperation::newPath:
      writeFileLine(file, "newpath");
      break;
    case PaperOperation::xMark:
    case PaperOperation::yMark:
      writeMark(file, step);
      break;
    case PaperOperation::pointPath:
      writePointPath(file, step);
      break;
    case PaperOperation::columnPath:
      writeColumnPath(file, step);
      break;
    case PaperOperation::lineWidth:
      writeFileLine(file, formatReal(step.x, 1, 1) + " setlinewidth");
      break;
    case PaperOperation::grey:
      writeFileLine(file, formatReal(step.x, 1, 1) + " setgray");
      break;
  }
}

}  // namespace

// The TeX form opens a brace that only the trailer closes, so both calls must get the same
// texFormat.
void writeFigureHeader(std::ostream& file, const PageSettings& page, bool texFormat) {
  if (texFormat) {
    writeFileLine(file, "\\special{postscript");
  } else {
    writePlainHeader(file, page);
  }
  for (const char* line : kMarkProcedures) writeFileLine(file, line);
  writeTranslation(file, page, texFormat);
}

// Writes the figure number first and then advances the caller's counter, in both formats, so the
// next figure gets the following number.
void writeFigureTrailer(std::ostream& file, const PageSettings& page, const std::string& caption,
                        bool texFormat, int16_t& figureNumber) {
  if (texFormat) {
    writeFileLine(file, "showpage}");
    writeFileLine(file, "\\vbox to " + paperInteger(page.y2 + kTexBoxExtra, 3) + " pt");
    writeFileLine(file, " {\\hrule width 12cm height 0cm depth 0cm \\vfill}");
    writeFileLine(file, "\\medskip");
    writeFileLine(file, "{\\par\\noindent{\\bf Figure " + paperInteger(figureNumber, 1) + ".} ");
    writeFileLine(file, caption + "\\par}");
    writeFileLine(file, "\\medskip");
  } else {
    writeFileLine(file, "showpage");
    writeFileLine(file, "%%Trailer");
    writeFileLine(file, "%%EOF");
    // Here the caption is a PostScript comment, so it is kept in the file but not drawn on the
    // page.
    writeFileLine(file, "%% Figure " + paperInteger(figureNumber, 1) + ". " + caption);
  }
  ++figureNumber;
}

// The order matters beyond overlap: line width, grey level and font stay in force until a later
// step changes them.
void writePaperDrawing(std::ostream& file, const PaperDrawing& drawing) {
  for (const PaperStep& step : drawing.steps) writeStep(file, step);
}

// The bounding box is the page of a PDF figure, the frame at its margins'
// corner, and nothing sets up a page, so that a document can place the
// figure where it wants it.
void writeEpsFigure(std::ostream& file, const PaperDrawing& drawing, const std::string& title) {
  const double width = paperPageWidth(drawing.page.x2);
  const double height = paperPageHeight(drawing.page.y2);
  writeFileLine(file, "%!PS-Adobe-3.0 EPSF-3.0");
  writeFileLine(file, "%%Creator: Orvanti");
  writeFileLine(file, "%%Title: " + title);
  // This box takes whole points, so a width of 300.4 is written as 300; the high-resolution box
  // below keeps two decimals.
  writeFileLine(file, "%%BoundingBox: 0 0 " + paperInteger(std::lround(width), 1) + " " +
                          paperInteger(std::lround(height), 1));
  writeFileLine(file, "%%HiResBoundingBox: 0.00 0.00 " + formatReal(width, 1, 2) + " " +
                          formatReal(height, 1, 2));
  writeFileLine(file, "%%EndComments");
  for (const char* line : kMarkProcedures) writeFileLine(file, line);
  // The steps count from the corner of the frame, so the origin has to be moved before they are
  // written.
  writeFileLine(file, paperInteger(kPaperMarginLeft, 1) + " " + paperInteger(kPaperMarginBelow, 1) +
                          " translate");
  writePaperDrawing(file, drawing);
  writeFileLine(file, "showpage");
  writeFileLine(file, "%%Trailer");
  writeFileLine(file, "%%EOF");
}

std::string figureTitle(int16_t number, const std::string& caption) {
  std::string title = "Figure " + paperInteger(number, 1) + ". " + caption;
  // Drops trailing blanks, including the one after the full stop when the caption is empty: number
  // 3 then gives "Figure 3."
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}
