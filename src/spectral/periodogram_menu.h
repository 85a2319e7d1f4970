#pragma once
// The periodogram menu: main-menu item 5, "Plot the Periodogram".

#include <string>

#include "menus/program_state.h"

// The choice of what the figure holds besides the periodogram: 'x' when no
// choice screen is offered (the periodogram alone), else the character read.
constexpr char kNoChoice = 'x';

// Runs the pending page dialogue, offers the get-the-data menu when there is no
// series, refuses a series shorter than 16 values with a message and a RETURN
// pause, then offers the spectra the flags allow (of the generating model for
// generated data, of the estimate when there is one), draws the figure and, with
// PostScript output on, writes it to the file the user names.
void periodogramMenu(ProgramState& state);

// The choice screen the flags call for, read until an accepted character
// comes; title gets the phrase of the chosen spectrum appended. Returns
// kNoChoice, without a screen, for empirical data without an estimate.
char periodogramChoice(const ProgramState& state, std::string& title);
