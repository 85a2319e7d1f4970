#include "spectral/ar_estimation.h"

#include "menus/dialogue.h"

void autoregressiveEstimationMenu(ProgramState&) { reportNotAvailable(); }
