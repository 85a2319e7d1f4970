#pragma once
// The dialogue FIT A POLYNOMIAL TREND of the filtering menu.

#include <cstdint>

#include "dialogue/program_state.h"

// The dialogue offers degrees 0..kMaxTrendDegree.
constexpr int16_t kMaxTrendDegree = 12;

// Item 1 of the filtering menu: asks for the degree, shows the data with the
// trend and then the residuals (and writes them as PostScript files when that
// output is on), and on request replaces the current series by the residuals.
// A series of no values is refused with a message; a degree that is not
// smaller than the number of values is refused and asked for again.
void fitPolynomialTrend(ProgramState& state);
