#pragma once
// The cairo back end of the paper renderer: the drawing operations of a
// figure (paper_drawing.h) drawn on a PDF, SVG or PNG page (paper_canvas.h)
// with the geometry the PostScript figure file gives them: each operation
// does what its lines in that file do (postscript.h), marks as the file's
// procedures showxhatch and showyhatch draw them, curves through the same
// points in the same order.

#include <string>

#include "graphics/paper_drawing.h"
#include "platform/paper_canvas.h"

// Draws the operations on the canvas, in order.
void drawPaperSteps(PaperCanvas& canvas, const PaperDrawing& drawing);

// The whole file, once createPaperFile has opened it: the page of the
// drawing's frame, titled (for a PDF reader), the operations, and the page
// written out and the file closed. Returns "" when all of it reached the
// file, else the reason (cairo's or the system's).
std::string drawPaperFile(PaperCanvas& canvas, const PaperDrawing& drawing,
                          const std::string& title);
