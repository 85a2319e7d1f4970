#include "series/get_data_menu.h"

#include "menus/dialogue.h"

void getDataMenu(ProgramState&) { reportNotAvailable(); }
