#pragma once
// The screen renderer: a walk over a figure record (figure.h) that draws it
// into the figure window with the drawings of axes.h and plots.h, in pixels
// of the window (y grows downward).

#include "graphics/figure.h"
#include "records/plot_frame.h"

// Opens the figure window (centring the frame while centringPending), draws
// every layer shown on the screen in the order of the list, each curve in its
// pen and everything else in thin yellow, and the title under the frame when
// the figure has one there. The axes write their plot range into the scale
// and the frame's origin; the curves are scaled by that range. The window
// stays open: the continue caption and the wait for RETURN follow.
void drawScreenFigure(Figure& figure, PlotFrame& frame, bool& centringPending);
