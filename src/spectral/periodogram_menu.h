#pragma once
// The periodogram menu: main-menu item 5, "Plot the Periodogram". Its figure
// is described here as a figure record (graphics/figure.h) and drawn on the
// screen and on paper by the figure renderers (dialogue/figure_show.h).

#include <string>

#include "dialogue/program_state.h"
#include "numeric/vector.h"
#include "records/series.h"

// The choice of what the figure holds besides the periodogram: 'x' when no
// choice screen is offered (the periodogram alone), else the character read.
constexpr char kNoChoice = 'x';

// Runs the pending page dialogue, offers the get-the-data menu when there is no
// series, refuses a series shorter than 16 values with a message and a RETURN
// pause, then offers the spectra the flags allow (of the generating model for
// generated data, of the estimate when there is one), draws the figure and, with
// PostScript output on, writes it to the file the user names.
void periodogramMenu(ProgramState& state);

// The choice screen the flags call for, read until an accepted character
// comes; title gets the phrase of the chosen spectrum appended. Returns
// kNoChoice, without a screen, for empirical data without an estimate.
char periodogramChoice(const ProgramState& state, std::string& title);

// The periodogram of the state's series, computed into descriptor and
// ordinates when it can be drawn. Otherwise false with the reason in refusal:
// no series or fewer than kMinTransformLength values (nothing is computed), or
// ordinates beyond the range of real numbers. The periodogram figure and the
// spectrum figure over the periodogram both refuse such a series.
bool drawablePeriodogram(const ProgramState& state, Series& descriptor, Vector& ordinates,
                         std::string& refusal);
