#include "filters/filter_figures.h"

#include "graphics/figure_window.h"
#include "graphics/plots.h"
#include "graphics/postscript.h"
#include "menus/dialogue.h"
#include "platform/console.h"
#include "series/data_reader.h"

namespace {

// The figures of the filters carry no title; the one blank keeps it empty.
const char kBlankTitle[] = " ";

}  // namespace

bool obtainSeriesToFilter(ProgramState& state, const std::string& refusal) {
  if (!state.dataPresent) {
    beep(3);
    readAndNameData(state);
  }
  // No values (an empty file name, a file without numbers): nothing to work on.
  if (state.dataPresent && state.series.length >= 1) return true;
  writeLine();
  reportFault(refusal);
  waitForReturn(kReturnWidthUnderText);
  return false;
}

void endTrendFigure(ProgramState& state) {
  endFigure();
  if (state.postScriptOutput) {
    writeTwoSeriesFigureFile(state.series, state.data, state.trendData, kBlankTitle, state.page,
                             state.texFormat, state.figureNumber);
  }
}

void showResidualFigure(ProgramState& state) {
  // After the first figure the console may still show its file-name prompt; a
  // name typed there would close this figure.
  announceFigure();
  openSeriesFigure(state.residualSeries, state.residualData, state.frame,
                   state.frameCentringPending);
  endFigure();
  if (state.postScriptOutput) {
    writeSeriesFigureFile(state.residualSeries, state.residualData, kBlankTitle, state.page,
                          state.texFormat, state.figureNumber);
  }
}
