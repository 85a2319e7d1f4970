#include "spectral/periodogram_menu.h"

#include "menus/dialogue.h"

void periodogramMenu(ProgramState&) { reportNotAvailable(); }
