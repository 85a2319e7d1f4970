#pragma once
// The page dialogue: PostScript switches and the figure size.

#include "dialogue/program_state.h"

// Main-menu item 1: PostScript and TeX switches, then the frame size.
void pageDialogue(ProgramState& state);
// The size part of the page dialogue: reads width and height, recomputes both frames.
void frameDialogue(PlotFrame& frame, PageSettings& page);
// Runs the page dialogue first while the page parameters are pending, with a
// beep(3) before it when withBeep is true.
void ensurePageParameters(ProgramState& state, bool withBeep);
