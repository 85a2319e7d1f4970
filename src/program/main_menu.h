#pragma once
// Start-up banner and the main menu loop.

#include "dialogue/program_state.h"

// Blue background, the banner and its <RETURN> pause.
void showBanner();
// The main menu, repeated until a handler sets state.exitRequested.
void runMainMenu(ProgramState& state);
// The whole program: banner, main menu, exit with status 0. Too little memory
// left to run a session at all is said on standard error, with status 1.
[[noreturn]] void runProgram(ProgramState& state);
