/*
 * Runs pageDialogue on demand: once it clears the pending flag, ensurePageParameters does nothing
 * more.
 */
#include "graphics/page_dialogue.h"

#include "menus/dialogue.h"

void pageDialogue(ProgramState& state) {
  reportNotAvailable();
  state.pageParametersPending = false;
}

void frameDialogue(PlotFrame&, PageSettings&) {}

void ensurePageParameters(ProgramState& state, bool) {
  if (state.pageParametersPending) pageDialogue(state);
}
