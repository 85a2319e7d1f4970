#include "spectral/spectrum_menu.h"

#include "menus/dialogue.h"

void spectrumMenu(ProgramState&) { reportNotAvailable(); }
