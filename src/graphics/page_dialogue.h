#pragma once
// The page dialogue: PostScript switches and the figure size.

#include "menus/program_state.h"

void pageDialogue(ProgramState& state);
