#pragma once
// Numerical Monte-Carlo trials.

#include "menus/program_state.h"

void numericalTrials(ProgramState& state);
