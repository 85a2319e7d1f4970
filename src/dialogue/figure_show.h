#pragma once
// A whole figure from its record (figure.h): the console, the figure window
// drawn by the screen renderer, the RETURN that closes it, and the figure
// file drawn by the paper renderer and handed to a back end: the file's name
// chooses it (figure_file_dialogue.h), the PostScript/TeX writer, or
// cairo's PDF, SVG and PNG pages (graphics/paper_cairo.h). This is the one place where
// the paper figure is drawn (drawPaperFigure), so no handler knows the format.

#include <string>

#include "dialogue/program_state.h"
#include "graphics/figure.h"

// Clears the console and shows, under an empty line, the RETURN line that the
// figure waits for (announceFigure, the same for every figure); opens the
// window in the state's frame (centred first while frameCentringPending),
// lays the figure out (figure_layout.h) and writes the laid-out range back
// into the figure's descriptors (rememberFigureScale), draws the screen
// figure and writes the continue caption; then:
// - afterClosing: waits for RETURN and closes the window; with PostScript
//   output on, asks for the file name and writes the paper figure to it;
// - namedBefore: creates the file figure.fileName (none when it is empty),
//   writes the paper figure to it, then waits for RETURN and closes the window.
// The paper figure uses the state's page and texFormat; each file written
// advances figureNumber. A file that cannot be created or written is reported
// by the writer, the figure number then stays, and "    Name the PostScript
// File = " is asked once more (the figure window still open in namedBefore):
// the figure goes to the new name, and an empty name gives it up.
void showFigure(const Figure& figure, ProgramState& state);

// A figure that cannot be drawn (the periodogram and the spectrum menu refuse
// theirs so): the reason as a fault, then the RETURN pause; the second on a
// cleared screen, under an empty line.
void refuseFigure(const std::string& reason);
void refuseFigureOnClearedScreen(const std::string& reason);
