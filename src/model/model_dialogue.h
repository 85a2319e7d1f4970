#pragma once
// The dialogue SPECIFY AN AUTOREGRESSIVE MODEL.

#include "menus/program_state.h"

void specifyModel(ProgramState& state);
