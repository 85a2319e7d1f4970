#pragma once
// Graphical Monte-Carlo trials.

#include "menus/program_state.h"

void graphicalTrials(ProgramState& state);
