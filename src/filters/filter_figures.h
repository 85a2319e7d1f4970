#pragma once
// What the two filtering dialogues share: obtaining the series they work on,
// the figure of the series with its trend and the figure of the residuals,
// described here and shown by the figure renderers.

#include <string>

#include "dialogue/program_state.h"
#include "graphics/figure.h"
#include "numeric/vector.h"
#include "records/series.h"

// Without a current series, beeps and runs the data-file reading and naming
// dialogue. Returns true when there is a series of at least one value;
// otherwise writes an empty line and the refusal (with a beep), waits for
// RETURN and returns false.
bool obtainSeriesToFilter(ProgramState& state, const std::string& refusal);

// The figure of the series (yellow) and its trend (in trendPen), both on the
// series' scale, without a title; with PostScript output on, the file of both
// curves (caption " ").
void showTrendFigure(ProgramState& state, ScreenPen trendPen);

// The residual figure of a filter: the RETURN line on a cleared console, the
// figure of residualData without a title, and with PostScript output on its
// file (caption " ").
void showResidualFigure(ProgramState& state);
