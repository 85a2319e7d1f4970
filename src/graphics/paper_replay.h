#pragma once
// A figure file's PostScript text drawn on a cairo page (PDF, SVG, PNG): the
// page shows what a PostScript interpreter shows of the same text, with the
// same coordinates, line widths, grey levels, marks and labels.
//
// The text is the plain form the figure-file writers give (postscript.h). Of
// PostScript it knows what those writers use: numbers, names, strings,
// procedures, def, the stack operators dup, exch and pop, the arithmetic add,
// sub, mul, div and neg, the path operators moveto, rmoveto, lineto, rlineto,
// closepath, newpath and stroke, setlinewidth, setgray, findfont, scalefont,
// setfont (every face is the Symbol face, the only one the writers name),
// stringwidth, show and repeat. translate and showpage are passed over: the
// page places the frame itself. Comments are skipped.

#include <string>

#include "platform/paper_canvas.h"

// Draws the text on the page.
void replayPostScript(PaperCanvas& canvas, const std::string& text);
