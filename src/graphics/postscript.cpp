#include "graphics/postscript.h"

#include <cerrno>

#include "graphics/postscript_format.h"
#include "menus/dialogue.h"
#include "menus/text.h"
#include "platform/console.h"
#include "platform/file_access.h"

namespace {

// The plain figure is moved by (160, 560) onto the page; its bounding box is
// widened by 35 points left and right, 25 below and 10 above.
constexpr int kPageShiftX = 160;
constexpr int kPageShiftY = 560;
constexpr int kBoxLeft = kPageShiftX - 35;
constexpr int kBoxBottom = kPageShiftY - 25;
constexpr int kBoxRightMargin = kPageShiftX + 35;
constexpr int kBoxTopMargin = kPageShiftY + 10;

// The TeX box is 12 cm wide: 12 / 2.54 * 72 points.
constexpr double kTexBoxWidth = 340.15748031496065;
// The TeX box is this much higher than the frame, which sits 15 points
// below its top.
constexpr int kTexFrameDrop = 15;
constexpr int kTexBoxExtra = 35;

// The mark procedures (x y label): showxhatch, a tick 5 points up and the
// label centred 20 points below; showyhatch, a tick 5 points right and the
// label ending 15 points left and 2 below; showqhatch, a tick 5 points left
// and the label ending 30 points right.
const char* const kMarkProcedures[] = {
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

constexpr char kUnknownFigureFault[] = "the figure could not be written";

void reportFigureFault(const std::string& name, const std::string& reason) {
  reportFileFault("PostScript file \"" + name + "\"", "could not be written", reason);
}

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
    long shiftX = nint((kTexBoxWidth - page.x2) / 2.0);
    long shiftY = -(page.y2 + kTexFrameDrop);
    writeFileLine(file, paperInteger(shiftX, 2) + "  " + paperInteger(shiftY, 2) + "  translate");
  } else {
    writeFileLine(
        file, paperInteger(kPageShiftX, 3) + "  " + paperInteger(kPageShiftY, 3) + " translate ");
  }
}

// The whole figure of a series with one or two curves on its scale.
void writeSeriesFigure(Series& series, const Vector* curves[], int count,
                       const std::string& caption, PageSettings& page, bool texFormat,
                       int16_t& figureNumber) {
  FigureFile figure;
  if (!beginFigureFile(figure, page, texFormat)) return;
  writeSeriesAxes(figure.stream, series, page);
  for (int i = 0; i < count; ++i) writeSeriesCurve(figure.stream, series, page, *curves[i]);
  finishFigureFile(figure, page, caption, texFormat, figureNumber);
}

}  // namespace

bool figureFileDialogue(FigureFile& figure) {
  return askFigureFileName(figure) && createFigureFile(figure);
}

bool beginFigureFile(FigureFile& figure, const PageSettings& page, bool texFormat) {
  if (!figureFileDialogue(figure)) return false;
  writeFigureHeader(figure.stream, page, texFormat);
  return true;
}

bool askFigureFileName(FigureFile& figure) {
  figure.name = readFileName("    Name the PostScript File = ");
  return !figure.name.empty();
}

bool createFigureFile(FigureFile& figure) {
  std::string refusal = openOutputFile(figure.name, std::ios::binary | std::ios::trunc,
                                       figure.stream, kUnknownFigureFault);
  if (!refusal.empty()) {
    reportFigureFault(figure.name, refusal);
    return false;
  }
  return true;
}

void writeFigureHeader(std::ostream& file, const PageSettings& page, bool texFormat) {
  if (texFormat) {
    writeFileLine(file, "\\special{postscript");
  } else {
    writePlainHeader(file, page);
  }
  for (const char* line : kMarkProcedures) writeFileLine(file, line);
  writeTranslation(file, page, texFormat);
}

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
    writeFileLine(file, "%% Figure " + paperInteger(figureNumber, 1) + ". " + caption);
  }
  ++figureNumber;
}

bool finishFigureFile(FigureFile& figure, const PageSettings& page, const std::string& caption,
                      bool texFormat, int16_t& figureNumber) {
  int16_t next = figureNumber;
  writeFigureTrailer(figure.stream, page, caption, texFormat, next);
  // A write that failed on the way keeps the errno of that failure; else the
  // close, which flushes the last of the buffer, is checked on its own.
  if (!figure.stream.fail()) errno = 0;
  figure.stream.close();
  const int error = errno;
  if (figure.stream.fail()) {
    reportFigureFault(figure.name, systemReason(error, kUnknownFigureFault));
    return false;
  }
  figureNumber = next;
  return true;
}

void writeSeriesFigureFile(Series& series, const Vector& values, const std::string& caption,
                           PageSettings& page, bool texFormat, int16_t& figureNumber) {
  const Vector* curves[] = {&values};
  writeSeriesFigure(series, curves, 1, caption, page, texFormat, figureNumber);
}

void writeTwoSeriesFigureFile(Series& series, const Vector& values1, const Vector& values2,
                              const std::string& caption, PageSettings& page, bool texFormat,
                              int16_t& figureNumber) {
  const Vector* curves[] = {&values1, &values2};
  writeSeriesFigure(series, curves, 2, caption, page, texFormat, figureNumber);
}
