#include "graphics/figure_show.h"

#include "dialogue/prompts.h"
#include "graphics/figure_window.h"
#include "graphics/paper_figure.h"
#include "graphics/postscript.h"
#include "graphics/screen_figure.h"
#include "platform/console.h"

namespace {

void writePaperFigure(Figure& figure, ProgramState& state, FigureFile& file) {
  PaperDrawing drawing;
  drawPaperFigure(figure, state.page, drawing);
  writeFigureFile(file, drawing, figure.title, state.texFormat, state.figureNumber);
}

}  // namespace

void showFigure(Figure& figure, ProgramState& state) {
  // Every figure alike: whatever the dialogue showed before (a question, an
  // introduction, a file-name prompt) goes, and the console says what the
  // figure waits for.
  announceFigure();
  drawScreenFigure(figure, state.frame, state.frameCentringPending);
  FigureFile file;
  if (figure.filing == FigureFiling::namedBefore) {
    file.name = figure.fileName;
    if (!file.name.empty() && createFigureFile(file)) writePaperFigure(figure, state, file);
    endFigure();
    return;
  }
  endFigure();
  if (state.postScriptOutput && figureFileDialogue(file, state.texFormat, state.plainFigureNoted)) {
    writePaperFigure(figure, state, file);
  }
}

void refuseFigure(const std::string& reason) {
  reportFault(reason);
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

void refuseFigureOnClearedScreen(const std::string& reason) {
  clearScreen();
  writeLine();
  refuseFigure(reason);
}
