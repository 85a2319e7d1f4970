#pragma once
// The dialogue BAND-LIMITED DATA: a band-limited sample from the specified
// model becomes the current series.

#include "dialogue/program_state.h"

// The widest band the dialogue accepts, theta in degrees.
constexpr double kMaxBandLimit = 90.0;

// Reads theta (0..90 degrees) and T (0..512), asking again while they give an
// effective sample size of 0; offers white-noise contamination and to keep the
// model; generates T values into state.data.
void generateBandLimitedData(ProgramState& state);
