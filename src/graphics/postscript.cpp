#include "graphics/postscript.h"

void writeSeriesFigureFile(ProgramState&, Series&, const Vector&, const std::string&) {}
