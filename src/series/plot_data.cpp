#include "series/plot_data.h"

#include "dialogue/figure_show.h"
#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "graphics/figure.h"
#include "platform/console.h"
#include "series/data_reader.h"

namespace {

// The data plot has no title; the one blank keeps the caption line empty.
const char kDataPlotTitle[] = " ";

}  // namespace

void plotData(ProgramState& state) {
  if (!state.dataPresent) {
    beep(3);
    readAndNameData(state);
  }
  ensurePageParameters(state, true);
  // A file that held no values (or none read at all) leaves nothing to draw.
  if (!state.dataPresent || state.series.length <= 0) {
    reportFault("     There are no data to plot.");
    writeLine();
    waitForReturn(kReturnWidthUnderText);
    return;
  }
  Figure figure;
  describeSeriesFigure(figure, state.series, state.data, kDataPlotTitle);
  showFigure(figure, state);
}
