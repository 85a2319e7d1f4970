#pragma once
// The spectrum menu: the parametric spectra the program knows, drawn in the
// figure window and, with PostScript output on, written as a figure file. Each
// figure is described here as a figure record (graphics/figure.h) and drawn by
// the figure renderers (dialogue/figure_show.h).

#include "dialogue/program_state.h"

// Main-menu item "Plot the Spectral Density". By what the user has done:
// - a specified model, no estimate: its spectrum (band-limited when its data are);
// - neither: the model dialogue first (varEpsilon 1), then that figure;
// - a model and an estimate: the estimate (red) over the generating model's
//   spectrum, on the range of the larger maximum;
// - an estimate only: the estimate (red, thick) over the periodogram of the
//   data, both on the range of the larger maximum; a series of fewer than 16
//   values is refused with a message and a RETURN pause.
// Runs the pending page dialogue first. Only the no-model path changes state
// (the model and modelSpecified); each figure file advances figureNumber.
void spectrumMenu(ProgramState& state);
