#include "dialogue/figure_show.h"

#include "dialogue/figure_file_dialogue.h"
#include "dialogue/prompts.h"
#include "graphics/figure_layout.h"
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
void writePaperFigure(const Figure& figure, const FigureScale& layout, ProgramState& state,
                      const std::string& name) {
  PaperDrawing drawing;
  bool drawn = false;
  FigureFile asked;
  asked.name = name;
  while (!asked.name.empty()) {
    FigureFile file;
    file.name = asked.name;
    if (createFigureFile(file)) {
      if (!drawn) {
        drawPaperFigure(figure, layout, drawing);
        state.page = layout.page;
      }
      drawn = true;
      if (writeFigureFile(file, drawing, figure.title, state.texFormat, state.figureNumber)) return;
    }
    if (!askFigureFileName(asked, state.texFormat, state.plainFigureNoted)) return;
  }
}

}  // namespace

void showFigure(const Figure& figure, ProgramState& state) {
  // Every figure alike: whatever the dialogue showed before (a question, an
  // introduction, a file-name prompt) goes, and the console says what the
  // figure waits for.
  announceFigure();
  openFigureWindow(state.frame, state.frameCentringPending);
  const FigureScale layout = layoutFigure(figure, state.frame, state.page);
  // What the figure was scaled by stays in the program state: the next
  // figure of the same series starts from its range (the remembered index
  // range), and the frame keeps the origin its axes placed.
  rememberFigureScale(figure, layout);
  state.frame = layout.frame;
  drawScreenFigure(figure, layout);
  if (figure.filing == FigureFiling::namedBefore) {
    writePaperFigure(figure, layout, state, figure.fileName);
    endFigure();
    return;
  }
  endFigure();
  FigureFile named;
  if (state.postScriptOutput && askFigureFileName(named, state.texFormat, state.plainFigureNoted)) {
    writePaperFigure(figure, layout, state, named.name);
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
