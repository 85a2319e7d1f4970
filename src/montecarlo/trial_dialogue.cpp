/*
 * Carries a trial run from the questions to the program state. The first sample leaves the model,
 * length and seed in the state, planTrialRun copies them into the run, and runTrialsOnState
 * executes it and writes the final records back. The plan must therefore be made after the sample.
 */
#include "montecarlo/trial_dialogue.h"

#include <algorithm>
#include <iostream>

#include "dialogue/prompts.h"
#include "format/text.h"
#include "montecarlo/trial_runner.h"
#include "platform/console.h"
#include "synth/band_limited_data_menu.h"
#include "synth/ordinary_data_menu.h"

bool generateFirstSample(ProgramState& state, TrialRun& run) {
  const bool band = askYesNo("    Do your wish to generate band-limited data");
  // Tables kept from an earlier band-limited run must not reach an ordinary one: runTrials asserts
  // that tables come only with a band-limited plan.
  run.tables.reset();
  if (band) {
    prepareTrialThreads();  // while the sample and its tables are made
    generateBandLimitedData(state, run.tables, runPartsOnTrialThreads);
  } else {
    generateOrdinaryData(state);
  }
  return band;
}

int16_t readTrialOrder(int16_t T) {
  writeLine("    What is the order of the estimated autoregressive model?");
  // T = 10 gives the range 0..9; the outer max keeps it at 0..0 when T is 0.
  return readIntegerInRange(0, std::max(0, std::min<int>(kMaxTrialOrder, T - 1)));
}

namespace {

// The thread count of the trials; a setting that cannot be taken is said once
// per run of the program, on standard error beside the dialogue.
int announcedThreadCount() {
  const int threads = trialThreadCount();
  static bool announced = false;
  std::string text;
  if (!announced && threadSettingInvalid(text)) {
    announced = true;
    std::cerr << "kestron: KESTRON_THREADS=\"" << text << "\" is not a whole number from 1 to "
              << kMaxTrialThreads << "; the trials run on " << threads
              << (threads == 1 ? " thread" : " threads") << ", one per core.\n";
  }
  return threads;
}

}  // namespace

void planTrialRun(const ProgramState& state, bool band, int16_t order, int16_t count,
                  TrialRun& run) {
  TrialPlan& plan = run.plan;
  // No field of an earlier plan survives, while run.tables from the first sample stays.
  plan = TrialPlan{};
  plan.model = state.model;
  plan.T = state.series.length;
  plan.bandLimited = band;
  plan.order = order;
  plan.estimator = ArEstimator::yuleWalker;
  plan.count = count;
  plan.firstSeed = state.seed;
  plan.threads = announcedThreadCount();
  run.deviates = &programDeviateTable();
}

void runTrialsOnState(ProgramState& state, const TrialRun& run, const TrialRecorder& record) {
  // Model, seed and order are not copied here because runTrials sets them from run.plan.
  TrialWork records;
  records.series = state.series;
  records.data = state.data;
  records.estimate = state.estimate;
  records.arEstimated = state.arEstimated;
  runTrials(run, records, record);
  // Reached only when runTrials returns, so an exception leaves the state's records as they were.
  state.model = records.model;
  state.series = records.series;
  state.data = records.data;
  state.seed = records.seed;
  state.estimate = records.estimate;
  state.arEstimated = records.arEstimated;
}

void reportSkippedTrials(int16_t skipped, int16_t n, const std::string& consequence) {
  if (skipped == 0) return;
  reportFault("    " + formatInteger(skipped) + " of the " + formatInteger(n) +
              " trials gave no estimate (a constant sample or a vanishing");
  writeLine("    prediction-error variance) " + consequence);
}
