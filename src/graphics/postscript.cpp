#include "graphics/postscript.h"

#include <cerrno>

#include "graphics/paper_replay.h"
#include "graphics/postscript_format.h"
#include "menus/dialogue.h"
#include "menus/text.h"
#include "platform/console.h"
#include "platform/file_access.h"
#include "platform/paper_canvas.h"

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

// The note given once in a run, at the first PDF, SVG or PNG file named
// while the TeX switch is on.
const char* const kPlainFigureNote[] = {
    "    The TeXtures format is for PostScript files only:",
    "    PDF, SVG and PNG files hold the plain figure.",
};
bool plainFigureNoteGiven = false;

void reportFigureFault(const FigureFile& figure, const std::string& reason) {
  reportFileFault(std::string(paperFormatTitle(figure.format)) + " file \"" + figure.name + "\"",
                  "could not be written", reason);
}

bool drawnWithCairo(const FigureFile& figure) { return figure.format != PaperFormat::postScript; }

void notePlainFigure(const FigureFile& figure, bool texFormat) {
  if (!texFormat || !drawnWithCairo(figure) || plainFigureNoteGiven) return;
  plainFigureNoteGiven = true;
  writeLine();
  for (const char* line : kPlainFigureNote) writeLine(line);
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

// The PostScript file's trailer, its close and the check that all of it
// reached the file; false with the fault reported otherwise.
bool finishPostScriptFile(FigureFile& figure, const PageSettings& page, const std::string& caption,
                          bool texFormat, int16_t& next) {
  writeFigureTrailer(figure.stream, page, caption, texFormat, next);
  // A write that failed on the way keeps the errno of that failure; else the
  // close, which flushes the last of the buffer, is checked on its own.
  if (!figure.stream.fail()) errno = 0;
  figure.file.close();
  const int error = errno;
  if (figure.stream.fail() || figure.file.fail()) {
    reportFigureFault(figure, systemReason(error, kUnknownFigureFault));
    return false;
  }
  return true;
}

// "Figure n." and the caption, as the trailer of a PostScript file names the
// figure, without the trailing blanks of an empty caption.
std::string figureTitle(int16_t number, const std::string& caption) {
  std::string title = "Figure " + paperInteger(number, 1) + ". " + caption;
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}

// The figure's text, with its trailer, drawn on a page in the file; false
// with the fault reported when cairo or the file fails.
bool finishDrawnFile(FigureFile& figure, const PageSettings& page, const std::string& caption,
                     int16_t& next) {
  const int16_t number = next;
  writeFigureTrailer(figure.stream, page, caption, false, next);
  std::string fault = beginPaperPage(figure.canvas, page.x2 - page.x1, page.y2 - page.y1);
  if (fault.empty()) {
    paperSetTitle(figure.canvas, figureTitle(number, caption));
    replayPostScript(figure.canvas, figure.drawing.str());
    fault = closePaperCanvas(figure.canvas);
  }
  if (fault.empty()) return true;
  reportFigureFault(figure, fault);
  return false;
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

bool figureFileDialogue(FigureFile& figure, bool texFormat) {
  return askFigureFileName(figure, texFormat) && createFigureFile(figure);
}

bool beginFigureFile(FigureFile& figure, const PageSettings& page, bool texFormat) {
  if (!figureFileDialogue(figure, texFormat)) return false;
  writeFigureFileHeader(figure, page, texFormat);
  return true;
}

void writeFigureFileHeader(FigureFile& figure, const PageSettings& page, bool texFormat) {
  writeFigureHeader(figure.stream, page, texFormat && !drawnWithCairo(figure));
}

bool askFigureFileName(FigureFile& figure, bool texFormat) {
  writeText("    Name the PostScript File = ");
  figure.name = readLine();
  figure.format = paperFormatOfName(figure.name);
  if (figure.name.empty()) return false;
  notePlainFigure(figure, texFormat);
  return true;
}

bool createFigureFile(FigureFile& figure) {
  std::string refusal;
  if (drawnWithCairo(figure)) {
    refusal = createPaperFile(figure.canvas, figure.name, figure.format);
    figure.stream.rdbuf(&figure.drawing);
  } else {
    refusal = openOutputFile(figure.name, std::ios::binary | std::ios::trunc, figure.file,
                             kUnknownFigureFault);
    figure.stream.rdbuf(figure.file.rdbuf());
  }
  if (!refusal.empty()) {
    figure.stream.rdbuf(nullptr);
    reportFigureFault(figure, refusal);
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
  const bool written = drawnWithCairo(figure)
                           ? finishDrawnFile(figure, page, caption, next)
                           : finishPostScriptFile(figure, page, caption, texFormat, next);
  if (written) figureNumber = next;
  return written;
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
