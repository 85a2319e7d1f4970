#pragma once
// Start-up banner and the main menu loop.

#include "menus/program_state.h"

// Blue background, the banner and its <RETURN> pause.
void showBanner();
// The main menu, repeated until a handler sets state.exitRequested.
void runMainMenu(ProgramState& state);
// The whole program: banner, main menu, exit with status 0.
[[noreturn]] void runProgram(ProgramState& state);
