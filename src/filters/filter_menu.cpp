#include "filters/filter_menu.h"

#include "menus/dialogue.h"

void filterMenu(ProgramState&) { reportNotAvailable(); }
