#include "menus/dialogue.h"
#include "series/get_data_menu.h"

void plotData(ProgramState&) { reportNotAvailable(); }
