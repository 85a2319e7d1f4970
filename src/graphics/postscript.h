#pragma once
// PostScript and TeX (Textures) figure files.

#include <string>

#include "menus/program_state.h"

// The whole paper figure of a data series: asks for the file name, then writes
// header, axes, curve and trailer. An empty name writes nothing.
void writeSeriesFigureFile(ProgramState& state, Series& series, const Vector& values,
                           const std::string& caption);
