#pragma once
// The get-the-data menu, plotting, logarithms and subsampling.

#include <cstdint>

#include "dialogue/program_state.h"

// Main-menu item 3; also offered by handlers that need a series.
void getDataMenu(ProgramState& state);
// Item 4: the current series as a screen figure (and a PostScript file),
// described as a figure record (graphics/figure.h) and drawn by its renderers.
void plotData(ProgramState& state);
// Item 5: natural logarithms of a positive series.
void takeLogarithms(ProgramState& state);
// Item 6: the subsampling dialogue.
void subsampleData(ProgramState& state);
// Keeps every k-th value (t = 0, k, 2k, ...) and rebuilds the descriptor.
void subsample(int16_t k, Series& series, Vector& data);
