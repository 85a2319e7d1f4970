#include "filters/filter_figures.h"

#include "dialogue/figure_show.h"
#include "dialogue/prompts.h"
#include "graphics/figure.h"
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

void showTrendFigure(ProgramState& state, ScreenPen trendPen) {
  Figure figure;
  describeSeriesFigure(figure, state.series, state.data, kBlankTitle);
  addCurve(figure, CurveShape::series, state.trendData, state.series.length, trendPen);
  figure.titleUnderFrame = false;
  showFigure(figure, state);
}

void showResidualFigure(ProgramState& state) {
  Figure figure;
  describeSeriesFigure(figure, state.residualSeries, state.residualData, kBlankTitle);
  figure.titleUnderFrame = false;
  showFigure(figure, state);
}
