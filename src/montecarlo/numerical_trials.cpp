#include "montecarlo/numerical_trials.h"

#include "menus/dialogue.h"

void numericalTrials(ProgramState&) { reportNotAvailable(); }
