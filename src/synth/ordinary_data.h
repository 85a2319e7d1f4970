#pragma once
// Ordinary ARMA data generation.

#include "menus/program_state.h"

void generateOrdinaryData(ProgramState& state);
