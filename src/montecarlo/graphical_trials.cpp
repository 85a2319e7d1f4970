/*
 * The menu item only calls the dialogue's not-available report; the program state is neither read
 * nor changed.
 */
#include "montecarlo/graphical_trials.h"

#include "menus/dialogue.h"

void graphicalTrials(ProgramState&) { reportNotAvailable(); }
