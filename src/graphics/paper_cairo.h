#pragma once
// The cairo back end of the paper renderer: the drawing operations of a
// figure (paper_drawing.h) drawn on a PDF, SVG or PNG page (paper_canvas.h)
// with the geometry the PostScript figure file gives them: each operation
// does what its lines in that file do (postscript.h), marks as the file's
// procedures showxhatch and showyhatch draw them, curves through the same
// points in the same order.

#include <ostream>
#include <string>

#include "graphics/paper_drawing.h"
#include "platform/paper_canvas.h"

// Draws the operations on the canvas, in order.
void drawPaperSteps(PaperCanvas& canvas, const PaperDrawing& drawing);

// The whole page, written to out (the figure file's stream): the page of the
// drawing's frame in the format, titled (for a PDF reader), the operations,
// and the page written out. Returns "" when all of it reached the stream,
// else the reason (cairo's or the system's).
std::string drawPaperFile(std::ostream& out, PaperFormat format, const PaperDrawing& drawing,
                          const std::string& title);
