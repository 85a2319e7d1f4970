#pragma once
// The dialogue GENERATE THE ARMA DATA: an ordinary ARMA sample from the
// specified model becomes the current series.

#include "dialogue/program_state.h"

// Sample sizes the dialogue accepts.
constexpr int kMinOrdinarySample = 16;
constexpr int kMaxOrdinarySample = 500;

// Offers to keep the specified model (or runs the model dialogue), reads the
// sample size T (16..500) and generates T values into state.data. The new
// series is ordinary: the model's bandLimited marker is cleared.
void generateOrdinaryData(ProgramState& state);

// Marks the freshly generated series[0..length-1] as the current one when
// every value is finite. Otherwise (a model whose coefficients are so large
// that the recursion overflows) reports it, pauses for RETURN and leaves no
// series: data not present, not synthetic, no estimate, no logarithms.
void keepGeneratedSeries(ProgramState& state);

// Marks a freshly generated series as the current one: data present and
// synthetic, not empirical, not estimated, no logarithms taken.
void markGeneratedSeries(ProgramState& state);
