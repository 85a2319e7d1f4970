#pragma once
// The get-the-data menu, logarithms and subsampling.

#include "menus/program_state.h"

void getDataMenu(ProgramState& state);
