#include "graphics/figure_show.h"

#include "graphics/figure_window.h"
#include "graphics/paper_figure.h"
#include "graphics/postscript.h"
#include "graphics/screen_figure.h"
#include "platform/console.h"

namespace {

void prepareConsole(FigureConsole console) {
  switch (console) {
    case FigureConsole::asLeft:
      break;
    case FigureConsole::cleared:
      clearScreen();
      break;
    case FigureConsole::returnLine:
      announceFigure();
      break;
  }
}

void writePaperFigure(Figure& figure, ProgramState& state, FigureFile& file) {
  PaperDrawing drawing;
  drawPaperFigure(figure, state.page, drawing);
  writeFigureFile(file, drawing, figure.title, state.texFormat, state.figureNumber);
}

}  // namespace

void showFigure(Figure& figure, ProgramState& state) {
  prepareConsole(figure.console);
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
