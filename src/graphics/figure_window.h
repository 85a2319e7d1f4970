#pragma once
// The figure window: opened for each figure, captioned, closed on RETURN.

#include <string>

#include "menus/program_state.h"

// Opens the graphics window, blue background, yellow colour, cleared; the first
// time only, moves state.frame to the window centre. A window that cannot be
// opened ends the program with status 1.
void openFigureWindow(ProgramState& state);
// The figure title centred under the frame, on one or two lines.
void titleCaption(const std::string& title, const PlotFrame& frame);
// "To Continue, Close the Graph Window and Press <RETURN>" near the top.
void continueCaption();
// Waits for one console line, closes the window and clears the console.
void closeFigureWindow();
