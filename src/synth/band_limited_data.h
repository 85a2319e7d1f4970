#pragma once
// Band-limited ARMA data generation.

#include "menus/program_state.h"

void generateBandLimitedData(ProgramState& state);
