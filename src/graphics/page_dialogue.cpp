#include "graphics/page_dialogue.h"

#include "menus/dialogue.h"

void pageDialogue(ProgramState&) { reportNotAvailable(); }
