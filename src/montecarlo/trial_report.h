#pragma once
// The report of a second-order numerical trial: the averaged parameters of
// all trials, of the trials with complex roots and of those with real roots,
// each with the roots of its averaged polynomial. The console and the log
// file carry the same lines but for one label.

#include <string>

#include "montecarlo/trial_sums.h"

// Enough for the three sections (13 + 16 + 13 lines).
constexpr int kMaxReportLines = 48;

struct ReportLines {
  std::string line[kMaxReportLines];
  int count = 0;
};

enum class ReportForm {
  console,  // the second real root is labelled "realpoot[2]"
  logFile,  // the second real root is labelled "realRoot[2]"
};

// The lines of the report: section 1 always; the complex-roots section when
// complexCount > 0 and the real-roots section when realCount > 0. An empty
// entry is an empty line. The root[2] line of the first two sections is the
// conjugate of root 1, so a polynomial with real roots shows its first real
// root on both lines.
void trialReportLines(const TrialAverages& averages, ReportForm form, ReportLines& report);
