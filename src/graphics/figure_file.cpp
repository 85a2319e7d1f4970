#include "graphics/figure_file.h"

#include <ios>

#include "graphics/paper_cairo.h"
#include "graphics/postscript.h"

namespace {

constexpr char kUnknownFigureFault[] = "the figure could not be written";

bool drawnWithCairo(const FigureFile& figure) {
  return figure.format != PaperFormat::postScript && figure.format != PaperFormat::eps;
}

// The file closed and put in its place, figureNumber advanced to next; the
// reason, with figureNumber as it was, when the file fails.
std::string closeFigureFile(FigureFile& figure, int16_t next, int16_t& figureNumber) {
  std::string failure = finishOutputFile(figure, kUnknownFigureFault);
  if (failure.empty()) figureNumber = next;
  return failure;
}

int16_t following(int16_t figureNumber) { return static_cast<int16_t>(figureNumber + 1); }

// A PDF, SVG or PNG figure drawn on its page into the file.
std::string writeDrawnFile(FigureFile& figure, const PaperDrawing& drawing,
                           const std::string& caption, int16_t& figureNumber) {
  std::string fault =
      drawPaperFile(figure.stream, figure.format, drawing, figureTitle(figureNumber, caption));
  if (!fault.empty()) return fault;
  return closeFigureFile(figure, following(figureNumber), figureNumber);
}

// Writes the trailer and closes the file: the trailer's figure number
// becomes the program's only once the file is in its place.
std::string finishFigureFile(FigureFile& figure, const PageSettings& page,
                             const std::string& caption, bool texFormat, int16_t& figureNumber) {
  int16_t next = figureNumber;
  writeFigureTrailer(figure.stream, page, caption, texFormat, next);
  return closeFigureFile(figure, next, figureNumber);
}

}  // namespace

std::string openFigureFile(FigureFile& figure) {
  figure.format = paperFormatOfName(figure.name);
  return openOutputFile(figure, std::ios::binary | std::ios::trunc, kUnknownFigureFault);
}

std::string writeFigureToFile(FigureFile& figure, const PaperDrawing& drawing,
                              const std::string& caption, bool texFormat, int16_t& figureNumber) {
  if (drawnWithCairo(figure)) return writeDrawnFile(figure, drawing, caption, figureNumber);
  if (figure.format == PaperFormat::eps) {
    writeEpsFigure(figure.stream, drawing, figureTitle(figureNumber, caption));
    return closeFigureFile(figure, following(figureNumber), figureNumber);
  }
  writeFigureHeader(figure.stream, drawing.page, texFormat);
  writePaperDrawing(figure.stream, drawing);
  return finishFigureFile(figure, drawing.page, caption, texFormat, figureNumber);
}

std::string figureFileSubject(const FigureFile& figure) {
  return std::string(paperFormatTitle(figure.format)) + " file \"" + figure.name + "\"";
}
