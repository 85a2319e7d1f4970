#include "montecarlo/numerical_trials.h"

#include <vector>

#include "dialogue/prompts.h"
#include "dialogue/text.h"
#include "montecarlo/estimate_analysis.h"
#include "montecarlo/trial_dialogue.h"
#include "montecarlo/trial_report.h"
#include "montecarlo/trial_runner.h"
#include "platform/console.h"
#include "platform/file_access.h"

namespace {

const char* const kIntroduction[] = {
    "   The purpose of these trials is to estimate the mean values of the estimated",
    "   parameters  of autoregressive models that  are fitted to the  pseudo random",
    "   data. A model is  specified for generating  the data. This is an ARMA model",
    "   that may  be defined on a subset of the Nyquist interval that runs from the",
    "   zero frequency to some limiting value up to the Nyquist value of pi radians",
    "   per sample interval at  most. There  is also a provison for adding a  white",
    "   noise contamination to the data.",
};

// What the sums take from one trial.
struct TrialFit {
  bool fitted = false;
  double alpha[kMaxTrialOrder + 1] = {};
  double varEpsilon = 0.0;
};

void showIntroduction() {
  clearScreen();
  writeLine();
  writeLine("   NUMERICAL TRIALS");
  writeLine();
  for (const char* line : kIntroduction) writeLine(line);
  waitForReturn(70);
}

// Opens the log named by the user; a file that cannot be created is reported
// with its name and the reason and leaves the stream closed. An existing log
// of that name is replaced only when the new one is complete.
void openLog(OutputFile& log) {
  log.name = readFileName("    Name the file for the simulation results", true);
  if (log.name.empty()) log.name = kDefaultLogName;
  std::string reason = openOutputFile(log, std::ios::trunc, "it cannot be opened for writing");
  if (!reason.empty()) {
    reportFault(fileFaultText("file " + log.name, "cannot be created", reason) +
                " The results are shown on the screen only.");
    refuseFileAnswer("cannot be created: " + reason);
  }
}

void closeLog(OutputFile& log) {
  if (!log.stream.is_open()) return;
  const std::string reason = finishOutputFile(log, "the write failed");
  if (!reason.empty()) {
    reportFault(fileFaultText("file " + log.name, "could not be written completely", reason));
    refuseFileAnswer("could not be written completely: " + reason);
  }
}

void writeReport(const TrialSums& sums, OutputFile& log) {
  TrialAverages averages;
  formTrialAverages(sums, averages);
  ReportLines report;
  trialReportLines(averages, ReportForm::console, report);
  for (int i = 0; i < report.count; ++i) writeLine(report.line[i]);
  if (!log.stream.is_open()) return;
  trialReportLines(averages, ReportForm::logFile, report);
  for (int i = 0; i < report.count; ++i) log.stream << report.line[i] << '\n';
}

}  // namespace

void runNumericalTrials(ProgramState& state, bool band, int16_t k, int16_t n, TrialSums& sums) {
  std::vector<TrialFit> fits(static_cast<std::size_t>(n));
  runTrialsOnState(state, trialPlanOf(state, band, k, n),
                   [&fits, k](int trial, bool fitted, const TrialWork& work) {
                     TrialFit& fit = fits[static_cast<std::size_t>(trial)];
                     fit.fitted = fitted;
                     if (!fitted) return;
                     for (int j = 0; j <= k; ++j) fit.alpha[j] = work.estimate.alpha[j];
                     fit.varEpsilon = work.estimate.varEpsilon;
                   });
  // The sums in trial order, as the trials one after another would form them.
  ArmaModel estimate;
  for (const TrialFit& fit : fits) {
    if (!fit.fitted) {
      ++sums.skipped;
      continue;
    }
    for (int j = 0; j <= k; ++j) estimate.alpha[j] = fit.alpha[j];
    estimate.varEpsilon = fit.varEpsilon;
    addEstimate(estimate, k, sums);
  }
}

void numericalTrials(ProgramState& state) {
  startTrialThreads();  // while the questions are answered
  showIntroduction();
  const bool band = generateFirstSample(state);
  const int16_t k = readTrialOrder(state.series.length);
  writeLine();
  writeLine("    How many trials do you wish to perform?");
  const int16_t n = readIntegerInRange(1, kMaxNumericalTrials);

  OutputFile log;
  openLog(log);

  TrialSums sums;
  runNumericalTrials(state, band, k, n, sums);
  if (sums.used > 0) {
    averageEstimate(sums, k, state.estimate);
    if (k == 2) writeReport(sums, log);
  }
  if (sums.skipped > 0) writeLine();
  reportSkippedTrials(sums.skipped, n, "are left out of the averages.");
  closeLog(log);
  if (sums.used == 0) {
    reportFault("    No trial gave an estimate: there is nothing to average or analyse.");
    waitForReturn(50);
    return;
  }
  waitForReturn(50);
  analyseEstimates(state.model, state.estimate);
}
