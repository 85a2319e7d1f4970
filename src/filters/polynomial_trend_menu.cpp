// The dialogue of the polynomial trend: the degree, the figures and the
// replacement of the series.
#include "filters/polynomial_trend_menu.h"

#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "filters/filter_figures.h"
#include "filters/polynomial_trend.h"
#include "format/text.h"
#include "graphics/axis_rules.h"
#include "graphics/figure.h"
#include "platform/console.h"

namespace {

const char kTitle[] = "     FIT A POLYNOMIAL TREND";

// Asks for the degree until it is smaller than the number of values n.
int16_t readDegree(int16_t n) {
  clearScreen();
  writeLine();
  writeLine(kTitle);
  writeLine();
  writeLine();
  writeLine("    What is the degree of the polynomial?");
  for (;;) {
    int16_t d = readIntegerInRange(0, kMaxTrendDegree);
    if (d < n) return d;
    const std::string refusal = "    The degree must be less than the number of data points, " +
                                formatInteger(n) + "! (Try again).";
    reportFault(refusal);
    refuseAnswer(refusal);
  }
}

}  // namespace

void fitPolynomialTrend(ProgramState& state) {
  ensurePageParameters(state, true);
  if (!obtainSeriesToFilter(state, "     There are no data to fit a trend to.")) return;
  const int16_t d = readDegree(state.series.length);

  // The plot range first, so that the descriptors of the trend and the
  // residuals, copies of the series, carry the range the figure shows.
  applySeriesPlotRange(state.series);
  trendAndResiduals(d, state.series, state.trendSeries, state.residualSeries, state.data,
                    state.trendData, state.residualData);
  showTrendFigure(state, kYellowPen);
  showResidualFigure(state);

  clearScreen();
  writeLine();
  writeLine(kTitle);
  writeLine();
  if (askYesNo("    Do you wish to replace the data series by the residual series")) {
    state.data = state.residualData;
    state.series = state.residualSeries;
    describeSeries(state.series, state.data);
  }
}
