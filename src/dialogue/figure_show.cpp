#include "dialogue/figure_show.h"

#include "dialogue/figure_file_dialogue.h"
#include "dialogue/prompts.h"
#include "graphics/figure_window.h"
#include "graphics/paper_figure.h"
#include "graphics/screen_figure.h"
#include "platform/console.h"

namespace {

// The paper figure in the file named (none when the name is empty). A file
// that cannot be created or written has been reported; its name is asked for
// again, so that a bad name does not lose the figure, until a file is written
// or the name is empty. The paper figure is drawn once, at the first file
// that opens.
void writePaperFigure(Figure& figure, ProgramState& state, const std::string& name) {
  PaperDrawing drawing;
  bool drawn = false;
  FigureFile asked;
  asked.name = name;
  while (!asked.name.empty()) {
    FigureFile file;
    file.name = asked.name;
    if (createFigureFile(file)) {
      if (!drawn) drawPaperFigure(figure, state.page, drawing);
      drawn = true;
      if (writeFigureFile(file, drawing, figure.title, state.texFormat, state.figureNumber)) return;
    }
    if (!askFigureFileName(asked, state.texFormat, state.plainFigureNoted)) return;
  }
}

}  // namespace

void showFigure(Figure& figure, ProgramState& state) {
  // Every figure alike: whatever the dialogue showed before (a question, an
  // introduction, a file-name prompt) goes, and the console says what the
  // figure waits for.
  announceFigure();
  drawScreenFigure(figure, state.frame, state.frameCentringPending);
  if (figure.filing == FigureFiling::namedBefore) {
    writePaperFigure(figure, state, figure.fileName);
    endFigure();
    return;
  }
  endFigure();
  FigureFile named;
  if (state.postScriptOutput && askFigureFileName(named, state.texFormat, state.plainFigureNoted)) {
    writePaperFigure(figure, state, named.name);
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
