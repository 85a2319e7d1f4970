/*
 * Loops over a two-item menu in which both filter dialogues work on the one ProgramState and then
 * come back here, so a series replaced by one filter is what the next one starts from.
 */
#include "filters/filter_menu.h"

#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "filters/lowpass_filter_menu.h"
#include "filters/polynomial_trend_menu.h"
#include "platform/console.h"
#include "series/get_data_menu.h"

namespace {

const char* const kMenuScreen[] = {
    "", "    FILTERING AND TREND EXTRACTION",
    "", "         1. Extract a Polynomial Trend",
    "", "         2. Apply a Lowpass Trigonometrical Filter",
    "", "         3. RETURN to the Main Menu",
    "", "                      Select a number and press RETURN",
};

constexpr int kReturnItem = 3;

}  // namespace

void filterMenu(ProgramState& state) {
  // No test follows that a series was obtained: both filters check for it themselves through
  // obtainSeriesToFilter.
  if (!state.dataPresent) getDataMenu(state);
  ensurePageParameters(state, true);
  for (;;) {
    clearScreen();
    for (const char* line : kMenuScreen) writeLine(line);
    const int item = readIntegerInRange(1, kReturnItem);
    if (item == kReturnItem) return;
    if (item == 1) {
      fitPolynomialTrend(state);
    } else {
      lowpassFilter(state);
    }
  }
}
