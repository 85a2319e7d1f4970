// The dialogue EXTRACT A LOWPASS COMPONENT: differencing and cut-off, the
// figures of the trend and the residuals, the replacement of the series.
#include "filters/lowpass_filter_menu.h"

#include <cstddef>

#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "filters/filter_figures.h"
#include "filters/lowpass_filter.h"
#include "format/text.h"
#include "graphics/figure.h"
#include "platform/console.h"

namespace {

const char kTitle[] = "    EXTRACT A LOWPASS COMPONENT";

const char* const kDifferencingText[] = {
    "    Before estimating the trend, you may need to reduce the data",
    "    to stationarity via, at most, two differencing operations.",
    "",
    "    Specify the number of differencing operations: 0/1/2.",
};

const char* const kCutOffText[] = {
    "    The trend comprises a set of sinusoidal components of",
    "    frequencies that range from zero to the Fourier frequency",
    "    nearest to a specified cut-off point.",
    "",
    "    Specify the cut-off frequency in degrees.",
};

// Asks for the number of differencing operations until at least one value
// would remain after them.
int16_t readDifferencing(int16_t n) {
  // Needs n >= 1, or no answer could pass. Each differencing uses up one value: with n = 2, d = 1
  // leaves one value and is accepted, while d = 2 leaves none and is refused.
  for (;;) {
    int16_t d = readIntegerInRange(0, kMaxDifferencing);
    if (d < n) return d;
    const std::string refusal = "    A series of " + formatInteger(n) +
                                " values cannot be differenced " + formatInteger(d) +
                                " times! (Try again).";
    reportFault(refusal);
    refuseAnswer(refusal);
  }
}

// At most one replacement is made: the trend is offered only after a no to the residuals. Two
// refusals leave the series as it was.
void offerReplacement(ProgramState& state) {
  clearScreen();
  writeLine();
  writeLine(kTitle);
  writeLine();
  const int n = state.series.length;
  const bool byResiduals =
      askYesNo("    Do you wish to replace the data series by the residual series");
  writeLine();
  if (byResiduals) {
    // Copies just the n values in use; the descriptor follows them, so that length, mean and
    // extremes match the new data.
    for (int t = 0; t < n; ++t) state.data[t] = state.residualData[t];
    state.series = state.residualSeries;
    return;
  }
  if (askYesNo("    Do you wish to replace the data vector by the trend vector")) {
    for (int t = 0; t < n; ++t) state.data[t] = state.trendData[t];
    state.series = state.trendSeries;
  }
}

}  // namespace

void lowpassFilter(ProgramState& state) {
  ensurePageParameters(state, false);
  // Past this point the series has at least one value, which readDifferencing relies on.
  if (!obtainSeriesToFilter(state, "     There are no data to filter.")) return;
  clearScreen();
  writeLine();
  writeLine(kTitle);
  writeLine();
  writeLines(kDifferencingText);
  const int16_t d = readDifferencing(state.series.length);
  writeLines(kCutOffText);
  // Any real number will do, as lowpassHarmonic limits the result. With 120 values and d = 0, 30
  // degrees gives 30 * 120 / 360 = 10 harmonics, and 0 or less keeps only the constant.
  const double cutOff = readReal();
  // Must come before the figure and the residuals, which both read trendData. Since d is below the
  // length, the early return for d >= n is not taken.
  extractLowpassComponent(d, cutOff, state.series, state.data, state.trendSeries, state.trendData);

  showTrendFigure(state, kThickRedPen);

  lowpassResiduals(state.series, state.data, state.trendData, state.residualSeries,
                   state.residualData);
  showResidualFigure(state);
  // Comes last because it may overwrite state.data and state.series, from which the trend, the
  // residuals and the figures are made.
  offerReplacement(state);
}
