#include "synth/ordinary_data.h"

#include "menus/dialogue.h"

void generateOrdinaryData(ProgramState&) { reportNotAvailable(); }
