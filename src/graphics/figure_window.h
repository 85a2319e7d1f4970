#pragma once
// The figure window: opened for each figure, captioned, closed on RETURN.

#include <cstddef>
#include <string>

#include "records/plot_frame.h"

// Clears the console and shows, under an empty line, the RETURN line that the
// figure about to open waits for.
void announceFigure();
// Opens the graphics window, blue background, yellow colour, cleared; while
// centringPending, moves the frame to the window centre and clears it. A
// window that cannot be opened ends the program with status 1.
void openFigureWindow(PlotFrame& frame, bool& centringPending);
// The figure title centred under the frame (first line at frame.y2 + 60, a
// second at frame.y2 + 75), on one or two lines.
void titleCaption(const std::string& title, const PlotFrame& frame);
// Where titleCaption splits a title: the position (counted from 1) of the blank
// that ends the first line, the blank nearest the middle (n div 2), the left one
// on a tie. 0: one line (titles of up to 65 characters, and longer ones without
// a blank).
std::size_t titleSplitPosition(const std::string& title);
// "To Continue, Close the Graph Window and Press <RETURN>" near the top.
void continueCaption();
// Waits for one console line (or RETURN in the window, waitForFigureReturn),
// closes the window and clears the console.
void closeFigureWindow();
// The end of every figure: the continue caption, then closeFigureWindow.
void endFigure();
