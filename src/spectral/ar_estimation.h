#pragma once
// Autoregressive estimation by the Yule-Walker equations.

#include "menus/program_state.h"

void autoregressiveEstimationMenu(ProgramState& state);
