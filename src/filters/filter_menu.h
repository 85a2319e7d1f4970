#pragma once
// The polynomial detrending and lowpass filtering menu.

#include "menus/program_state.h"

void filterMenu(ProgramState& state);
