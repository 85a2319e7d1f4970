#pragma once
// A whole figure from its record (figure.h): the console, the figure window
// drawn by the screen renderer, the RETURN that closes it, and the figure
// file drawn by the paper renderer and written by the PostScript/TeX writer.
// This is the one place where the paper figure is drawn (drawPaperFigure)
// and handed to a back end: another back end of the same drawing is added
// here, and no handler changes.

#include "graphics/figure.h"
#include "menus/program_state.h"

// Clears the console and shows, under an empty line, the RETURN line that the
// figure waits for (announceFigure, the same for every figure); draws the
// screen figure in the state's frame (centred first while
// frameCentringPending) and writes the continue caption; then:
// - afterClosing: waits for RETURN and closes the window; with PostScript
//   output on, asks for the file name and writes the paper figure to it;
// - namedBefore: creates the file figure.fileName (none when it is empty),
//   writes the paper figure to it, then waits for RETURN and closes the window.
// The paper figure uses the state's page and texFormat; each file written
// advances figureNumber. A file that cannot be created or written is reported
// by the writer and the figure number then stays.
void showFigure(Figure& figure, ProgramState& state);
