#pragma once
// Graphical Monte-Carlo trials: the spectra of autoregressive models fitted to
// up to 20 independent samples, drawn over the spectrum of the process that
// generated them. The figure is described here as a figure record
// (graphics/figure.h) and drawn by the figure renderers (dialogue/figure_show.h).

#include <cstdint>

#include "dialogue/program_state.h"
#include "records/series.h"

// Numbers of trials one figure shows.
constexpr int kMaxGraphicalTrials = 20;
// The first figure's vertical range is this multiple of the model maximum.
constexpr double kModelRangeFactor = 1.5;

// Main-menu item GRAPHICAL TRIALS. Runs the pending page dialogue, generates
// the first sample through the ordinary or band-limited data dialogue (fixing
// the model, T, the band limit and the noise), reads the order k (0..15, and
// below T) and the number of trials n (1..20). Each pass draws the model's
// spectrum, the n estimated spectra in red on the model's scale and the
// model's spectrum again, thick; with PostScript output the same figure is
// written to the file named before it (an empty name writes none; a file
// that cannot be created is reported and the figure drawn without it). After
// the first figure maxSpec, the largest estimated ordinate, is shown and a
// rescaled second figure offered; it replays the same trials from the
// generator state saved in state.savedSeed. Trials with an empty sample or a
// refused estimation draw no curve and are counted in a message.
// The pause before each figure of the trials, in the program's own words (its
// last word abbreviates "spectrum"); written once here so the tests read it too.
inline constexpr char kBeforeTrialFigurePause[] =
    "Before makeScreenband spe"
    "c?";

void graphicalTrials(ProgramState& state);

// The top of the vertical range before the margin of the spectrum axes:
// kModelRangeFactor x modelMax in the first pass; in the rescaled pass the
// larger of modelMax / kModelRangeFactor and maxSpec.
double trialRangeTop(double modelMax, bool rescale, double maxSpec);
