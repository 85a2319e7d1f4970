#pragma once
// The data plot of the get-the-data menu.

#include "dialogue/program_state.h"

// Item 4 of the get-the-data menu: the current series as a screen figure (and
// a PostScript file), described as a figure record (graphics/figure.h) and
// drawn by its renderers.
void plotData(ProgramState& state);
