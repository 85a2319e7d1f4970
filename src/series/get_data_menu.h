#pragma once
// The get-the-data menu, logarithms and the subsampling dialogue.

#include "dialogue/program_state.h"

// Main-menu item 3; also offered by handlers that need a series.
void getDataMenu(ProgramState& state);
// Item 5: natural logarithms of a positive series.
void takeLogarithms(ProgramState& state);
// Item 6: the subsampling dialogue.
void subsampleData(ProgramState& state);
