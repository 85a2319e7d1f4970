#pragma once
// The dialogue AUTOREGRESSIVE ESTIMATION of the main menu.

#include "dialogue/program_state.h"

// Largest order the estimation dialogue accepts.
constexpr int kMaxEstimatedOrder = 15;

// Main-menu item: AUTOREGRESSIVE ESTIMATION of the current series. Offers the
// get-the-data menu when no series is present; reads the order (0..15) and the
// kind of autocovariances; lists alpha[0..p]. A series without values, with
// values or a variance that are not finite, or with zero variance, and a
// vanishing prediction-error variance, are reported and leave the estimate as
// it was.
void autoregressiveEstimationMenu(ProgramState& state);
