#pragma once
// Settings shared by the tests that draw figures off-screen and write figure files.

#include <string>

#include "menus/program_state.h"

// Figures drawn into the off-screen canvas only, in a 12 x 8 cm frame placed
// about (0, 0) (340 x 232 pixels), the page parameters settled.
void useOffscreenFigures(ProgramState& state);
// The paper frame: width x height points.
void usePaperFrame(ProgramState& state, int width, int height);
// True when Ghostscript (gs) can be run.
bool ghostscriptPresent();
// Expects Ghostscript to render the file without error; skips the test, saying
// why, when Ghostscript is missing.
void expectGhostscriptRenders(const std::string& path);
