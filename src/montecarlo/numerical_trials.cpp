#include "montecarlo/numerical_trials.h"

#include <vector>

#include "dialogue/prompts.h"
#include "format/text.h"
#include "montecarlo/estimate_analysis.h"
#include "montecarlo/trial_dialogue.h"
#include "montecarlo/trial_report.h"
#include "montecarlo/trial_runner.h"
#include "montecarlo/trial_table.h"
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

// Closes an open log; true when everything reached it.
bool closeLog(OutputFile& log) {
  if (!log.stream.is_open()) return false;
  const std::string reason = finishOutputFile(log, "the write failed");
  if (reason.empty()) return true;
  reportFault(fileFaultText("file " + log.name, "could not be written completely", reason));
  refuseFileAnswer("could not be written completely: " + reason);
  return false;
}

// The report on the console and, when the log is a text log, in it.
void writeReport(const TrialSums& sums, OutputFile& log, bool textLog) {
  TrialAverages averages;
  formTrialAverages(sums, averages);
  ReportLines report;
  trialReportLines(averages, ReportForm::console, report);
  for (int i = 0; i < report.count; ++i) writeLine(report.line[i]);
  if (!textLog || !log.stream.is_open()) return;
  trialReportLines(averages, ReportForm::logFile, report);
  for (int i = 0; i < report.count; ++i) log.stream << report.line[i] << '\n';
}

TrialTableSetting tableSetting(const TrialPlan& plan) {
  TrialTableSetting setting;
  setting.T = plan.T;
  setting.bandLimited = plan.bandLimited;
  setting.theta = plan.model.bandLimit;
  if (plan.bandLimited && plan.model.contaminated) {
    setting.noise = plan.model.contaminationProportion;
  }
  setting.order = plan.order;
  return setting;
}

// The memory of a run's table, had before the trials run so that a run
// short of it leaves the state as it was.
struct TableRoom {
  std::vector<int32_t> seeds;
  std::vector<std::string> rows;
};

void reserveTable(const TrialPlan& plan, TableRoom& room) {
  room.seeds.reserve(static_cast<std::size_t>(plan.count));
  reserveTrialRows(plan.order, plan.count, room.rows);
}

// The trials' rows into the open log, then, when they all reached it, the
// spread table into the file beside it.
void writeTables(const TrialPlan& plan, const std::vector<TrialFit>& fits,
                 const EstimateSpread& spread, TableRoom& room, OutputFile& log) {
  if (!log.stream.is_open()) return;
  trialStartingSeeds(plan, room.seeds);
  formTrialRows(tableSetting(plan), fits, room.seeds, plan.threads, room.rows);
  for (const std::string& block : room.rows) log.stream << block;
  if (!closeLog(log)) return;
  OutputFile summary;
  summary.name = summaryNameOf(log.name);
  const std::string reason =
      openOutputFile(summary, std::ios::trunc, "it cannot be opened for writing");
  if (!reason.empty()) {
    reportFault(fileFaultText("file " + summary.name, "cannot be created", reason));
    refuseFileAnswer("cannot be created: " + reason);
    return;
  }
  std::string text;
  appendSpreadRows(spread, text);
  summary.stream << text;
  closeLog(summary);
}

void showSpread(const EstimateSpread& spread) {
  clearScreen();
  ReportLines report;
  spreadReportLines(spread, report);
  for (int i = 0; i < report.count; ++i) writeLine(report.line[i]);
  waitForReturn(50);
}

}  // namespace

void runNumericalTrials(ProgramState& state, const TrialPlan& plan, std::vector<TrialFit>& fits,
                        TrialSums& sums) {
  const int16_t k = plan.order;
  fits.assign(static_cast<std::size_t>(plan.count), TrialFit{});
  runTrialsOnState(state, plan, [&fits, k](int trial, bool fitted, const TrialWork& work) {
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
  const bool table = isCsvName(log.name);

  const TrialPlan plan = trialPlanOf(state, band, k, n);
  TableRoom room;
  if (table && log.stream.is_open()) reserveTable(plan, room);
  std::vector<TrialFit> fits;
  TrialSums sums;
  runNumericalTrials(state, plan, fits, sums);
  if (sums.used > 0) {
    averageEstimate(sums, k, state.estimate);
    if (k == 2) writeReport(sums, log, !table);
  }
  if (sums.skipped > 0) writeLine();
  reportSkippedTrials(sums.skipped, n, "are left out of the averages.");
  EstimateSpread spread;
  if (table) {
    TrueParameters truth;
    trueParameters(plan.model, band, k, truth);
    spreadOfEstimates(fits, k, truth, spread);
    writeTables(plan, fits, spread, room, log);
  } else {
    closeLog(log);
  }
  if (sums.used == 0) {
    reportFault("    No trial gave an estimate: there is nothing to average or analyse.");
    waitForReturn(50);
    return;
  }
  waitForReturn(50);
  if (table) showSpread(spread);
  analyseEstimates(state.model, state.estimate);
}
