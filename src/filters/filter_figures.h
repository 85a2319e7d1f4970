#pragma once
// What the two filtering dialogues share: obtaining the series they work on,
// the end of the trend figure and the figure of the residuals.

#include <string>

#include "menus/program_state.h"
#include "numeric/vector.h"
#include "records/series.h"

// Without a current series, beeps and runs the data-file reading and naming
// dialogue. Returns true when there is a series of at least one value;
// otherwise writes an empty line and the refusal (with a beep), waits for
// RETURN and returns false.
bool obtainSeriesToFilter(ProgramState& state, const std::string& refusal);

// The end of the figure of the series and its trend, drawn on the series'
// scale: RETURN, the window closed and, with PostScript output on, the file of
// both curves (title " ").
void endTrendFigure(ProgramState& state);

// The residual figure of a filter: the RETURN line on a cleared console, the
// figure of residualData, and with PostScript output on its file (title " ").
void showResidualFigure(ProgramState& state);
