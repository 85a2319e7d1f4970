#include "synth/band_limited_data.h"

#include "menus/dialogue.h"

void generateBandLimitedData(ProgramState&) { reportNotAvailable(); }
