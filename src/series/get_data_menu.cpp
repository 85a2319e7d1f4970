/*
 * Runs a menu loop that hands each chosen item to a handler working on the one shared
 * ProgramState, until the return item is chosen. The logarithm and subsampling handlers defined
 * here check the state first and change the series in place, so a later item works on what an
 * earlier one left.
 */
#include "series/get_data_menu.h"

#include <cmath>

#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "platform/console.h"
#include "series/data_reader.h"
#include "series/plot_data.h"
#include "series/subsample.h"
#include "synth/band_limited_data_menu.h"
#include "synth/ordinary_data_menu.h"

namespace {

const char* const kMenuItems[] = {
    "         1. Read the Data",
    "         2. Generate Ordinary ARMA Data",
    "         3. Generate Band-Limited ARMA Data",
    "         4. Plot the Data",
    "         5. Take Logs of the Data",
    "         6. Subsample the Data",
    "         7. RETURN to the Main Menu",
};

// Both the upper bound of the item read and the item that ends the loop, so it must stay equal to
// the number of the last entry in kMenuItems.
constexpr int kReturnItem = 7;
constexpr int kMaxSubsamplingStep = 8;

void dispatch(int item, ProgramState& state) {
  switch (item) {
    case 1:
      readAndNameData(state);
      break;
    case 2:
      generateOrdinaryData(state);
      break;
    case 3:
      generateBandLimitedData(state);
      break;
    case 4:
      plotData(state);
      break;
    case 5:
      takeLogarithms(state);
      break;
    // Item 6 lands here, since getDataMenu returns on 7 before dispatching; a new item without its
    // own case would subsample.
    default:
      subsampleData(state);
      break;
  }
}

// A series of length 0 (an empty file name, a file without numbers) has no
// values to transform; the operation is refused and nothing changes.
void refuseEmptySeries(const char* operation) {
  writeLine();
  reportFault(std::string("     The data series is empty: there are no values ") + operation + ".");
  waitForReturn(kReturnWidthUnderText);
}

}  // namespace

void getDataMenu(ProgramState& state) {
  for (;;) {
    showNumberedMenu("    GET THE DATA", kMenuItems);
    int item = readIntegerInRange(1, kReturnItem);
    if (item == kReturnItem) return;
    dispatch(item, state);
  }
}

void takeLogarithms(ProgramState& state) {
  Series& series = state.series;
  // A second pass would take logarithms of logarithms: 100 becomes 4.605, then 1.527.
  if (state.logsTaken) {
    writeLine();
    beep(3);
    writeLine("     The logarithms have already been taken!");
    waitForReturn(kReturnWidthUnderText);
    return;
  }
  if (series.yMin <= 0.0) {
    writeLine();
    writeLine("     The data contains elements with values which are zero or negative.");
    writeLine();
    writeLine("     The operation of taking logarithms of the data must be aborted");
    state.logsTaken = false;
    waitForReturn(64);
    return;
  }
  if (series.length < 1) {
    refuseEmptySeries("to take logarithms of");
    return;
  }
  // Overwrites the values, so every refusal has to come before this loop.
  for (int t = 0; t < series.length; ++t) state.data[t] = std::log(state.data[t]);
  describeValues(series, state.data);
  state.logsTaken = true;
}

void subsampleData(ProgramState& state) {
  // Reading may still leave the series empty, hence the length test further down.
  if (!state.dataPresent) readAndNameData(state);
  ensurePageParameters(state, false);
  if (state.series.length < 1) {
    refuseEmptySeries("to subsample");
    return;
  }
  clearScreen();
  writeLine();
  writeLine("    SUBSAMPLE THE DATA");
  writeLine();
  writeLine("    To subsample the date, select every nth point, where n in [2, 8].");
  writeLine("    Select  2, 3 or 4 etc. or type 1 to avoid subsampling");
  int k = readIntegerInRange(1, kMaxSubsamplingStep);
  // A step of 1 leaves the series untouched.
  if (k >= 2) subsample(static_cast<int16_t>(k), state.series, state.data);
}
