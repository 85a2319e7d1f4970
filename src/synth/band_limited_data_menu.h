#pragma once
// The dialogue BAND-LIMITED DATA: a band-limited sample from the specified
// model becomes the current series.

#include <optional>

#include "dialogue/program_state.h"
#include "synth/band_limited_data.h"

// The widest band the dialogue accepts, theta in degrees.
constexpr double kMaxBandLimit = 90.0;

// Reads theta (0..90 degrees) and T (0..512), asking again while they give an
// effective sample size of 0; offers white-noise contamination and to keep the
// model; generates T values into state.data through tables made for them,
// which are left in tables (none where there was no memory for them: the
// direct sums give the same values), for trials on samples like this one;
// their sines and cosines are computed through runner where there is one.
void generateBandLimitedData(ProgramState& state, std::optional<BandLimitedTables>& tables,
                             const PartsRunner& runner = nullptr);

// The dialogue alone, its tables given up.
void generateBandLimitedData(ProgramState& state);
