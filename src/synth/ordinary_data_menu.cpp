/*
 * Runs the dialogue from the choice of model through the sample size to generation, all on the
 * shared ProgramState. New values overwrite the state's data before they are checked for
 * finiteness, so the flags set last decide whether they count as the current series.
 */
#include "synth/ordinary_data_menu.h"

#include "dialogue/prompts.h"
#include "model/model_dialogue.h"
#include "platform/console.h"
#include "synth/ordinary_data.h"

namespace {

const char kTitle[] = "    GENERATE THE ARMA DATA";
const char kSizeQuestion[] = "    What is size T of the data sample you wish to generate?";

}  // namespace

void generateOrdinaryData(ProgramState& state) {
  clearScreen();
  if (state.modelSpecified) {
    writeLine();
    writeLine(kTitle);
    writeLine();
  }
  if (!retainSpecifiedModel(state)) {
    specifyModel(state);
    // Clearing the screen after the model dialogue also removes the title, so it is written again.
    clearScreen();
    writeLine();
    writeLine(kTitle);
  }
  writeLine();
  writeLine(kSizeQuestion);
  // Generation and the finiteness check both take their extent from this length, so it must be set
  // first.
  state.series.length = readIntegerInRange(kMinOrdinarySample, kMaxOrdinarySample);
  generateOrdinarySeries(state.model, state.series, state.data, state.seed);
  keepGeneratedSeries(state);
}

void markGeneratedSeries(ProgramState& state) {
  state.dataPresent = true;
  state.syntheticData = true;
  state.empiricalData = false;
  state.arEstimated = false;
  state.logsTaken = false;
}

void keepGeneratedSeries(ProgramState& state) {
  // A single infinite or NaN value rejects the whole sample.
  if (generatedValuesFinite(state.series, state.data)) {
    markGeneratedSeries(state);
    return;
  }
  // Nothing can be done with values of an overflowed recursion: plots, spectra
  // and estimates of them are undefined, and the data file would not read back.
  state.dataPresent = false;
  state.syntheticData = false;
  state.arEstimated = false;
  state.logsTaken = false;
  writeLine();
  reportFault("    The generated values exceed the range of real numbers:");
  writeLine("    the series is discarded. Respecify the model.");
  writeLine();
  waitForReturn(kReturnWidthUnderText);
  clearScreen();
}
