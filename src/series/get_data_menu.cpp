#include "series/get_data_menu.h"

#include "menus/dialogue.h"

void getDataMenu(ProgramState&) { reportNotAvailable(); }
void takeLogarithms(ProgramState&) {}
void subsampleData(ProgramState&) {}
void subsample(int16_t, Series&, Vector&) {}
