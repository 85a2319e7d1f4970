#pragma once
// The filtering menu: polynomial detrending and the lowpass trigonometric filter.

#include "dialogue/program_state.h"

// Main-menu item 4. Offers the get-the-data menu first when there is no
// series, then, while the page parameters are pending, beeps and runs the page
// dialogue; then shows the menu until its RETURN item is chosen.
void filterMenu(ProgramState& state);
