#pragma once
// The dialogue EXTRACT A LOWPASS COMPONENT of the filtering menu.

#include "dialogue/program_state.h"

// Item 2 of the filtering menu: the differencing and cut-off dialogue, the
// figures of the data with the trend and of the residuals (and their
// PostScript files when that output is on), and the replacement of the
// current series by the residuals or by the trend on request. A series of no
// values is refused with a message; so is a number of differencing operations
// that would leave no values, which is then asked for again.
void lowpassFilter(ProgramState& state);
