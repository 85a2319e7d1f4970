#include "model/model_dialogue.h"

#include "menus/dialogue.h"

void specifyModel(ProgramState&) { reportNotAvailable(); }
