#pragma once
// The screen renderer: a walk over a figure record (figure.h) that draws it
// into the figure window with the drawings of axes.h and plots.h, in pixels
// of the window (y grows downward).

#include "graphics/figure.h"
#include "graphics/figure_layout.h"

// Draws into the open figure window, in the layout's frame, every layer
// shown on the screen in the order of the list, each curve in its pen and
// everything else in thin yellow, and the title under the frame when the
// figure has one there. The axes and the curves are scaled by the layout's
// screen range. The window stays open: the continue caption and the wait for
// RETURN follow.
void drawScreenFigure(const Figure& figure, const FigureScale& layout);
