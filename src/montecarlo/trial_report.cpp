/*
 * Builds the text of a second-order report as lines in a fixed array and prints nothing itself.
 * trialReportLines empties the report, then appends one section for all trials and, where there
 * are such trials, one each for complex and real roots. The roots shown are computed from a
 * section's averaged coefficients; they are not averages of the single trials' roots.
 */
#include "montecarlo/trial_report.h"

#include <cassert>

#include "format/text.h"
#include "model/quadratic_roots.h"

namespace {

const char kHeading[] = "    THE VALUES OF THE ESTIMATED PARAMETERS";

// The sections take at most 42 of the 48 lines; a line added to one must keep the sum within
// kMaxReportLines.
void add(ReportLines& report, const std::string& line = "") {
  assert(report.count < kMaxReportLines);
  report.line[report.count++] = line;
}

std::string averagedOver(int16_t trials) {
  return "    AVERAGED OVER " + formatInteger(trials, 5) + " TRIALS ";
}

void addCoefficients(ReportLines& report, const CoefficientVector& a) {
  for (int j = 0; j <= 2; ++j) {
    add(report, "    alpha[" + formatInteger(j) + "] = " + formatReal(a[j], 6, 4));
  }
}

// root[1] and root[2] as the conjugate of root 1 (re + im, re - im), an
// empty line, modulus and argument of root 1; every number in width.4. Real
// roots therefore show root 1 on both lines and its signed value as modulus.
void addRoots(ReportLines& report, const CoefficientVector& a, int width) {
  // Roots are counted from 1, so entry 0 of these tables is not read.
  ComplexTable roots;
  PolarTable polar;
  quadraticRoots(a, roots, polar);
  add(report, "    root[1] = " + formatReal(roots[1].re, width, 4) + " + " +
                  formatReal(roots[1].im, width, 4));
  add(report, "    root[2] = " + formatReal(roots[1].re, width, 4) + " - " +
                  formatReal(roots[1].im, width, 4));
  add(report);
  add(report, "    modulus = " + formatReal(polar[1].rho, width, 4));
  add(report, "    argument = " + formatReal(polar[1].theta, width, 4));
}

void addAllTrials(ReportLines& report, const TrialAverages& averages) {
  add(report);
  add(report, kHeading);
  add(report, averagedOver(averages.trials));
  add(report);
  addCoefficients(report, averages.all);
  add(report);
  addRoots(report, averages.all, 8);
}

void addComplexTrials(ReportLines& report, const TrialAverages& averages) {
  add(report);
  add(report, kHeading);
  add(report, "    IN THE CASE OF COMPLEX ROOTS");
  add(report, averagedOver(averages.complexCount));
  add(report);
  add(report, "    The number of cases with complex-valued roots was " +
                  formatInteger(averages.complexCount, 4));
  add(report);
  addCoefficients(report, averages.complexRoots);
  add(report);
  addRoots(report, averages.complexRoots, 6);
}

void addRealTrials(ReportLines& report, const TrialAverages& averages, ReportForm form) {
  add(report);
  add(report, kHeading);
  add(report, "    IN THE CASE OF REAL ROOT3");
  add(report, averagedOver(averages.realCount));
  add(report);
  add(report,
      "    The number of cases with real-valued roots was " + formatInteger(averages.realCount, 4));
  add(report);
  addCoefficients(report, averages.realRoots);
  add(report);
  ComplexTable roots;
  PolarTable polar;
  // Unlike addRoots, this reads the real part of each root separately, since two real roots may
  // differ and are not a conjugate pair.
  quadraticRoots(averages.realRoots, roots, polar);
  add(report, "    realRoot[1] = " + formatReal(roots[1].re, 8, 4));
  const char* label = form == ReportForm::console ? "    realpoot[2] = " : "    realRoot[2] = ";
  add(report, label + formatReal(roots[2].re, 8, 4));
}

}  // namespace

void trialReportLines(const TrialAverages& averages, ReportForm form, ReportLines& report) {
  // Lets a caller fill the same report twice, as writeReport does for console and log; entries
  // from count on may hold old text.
  report.count = 0;
  addAllTrials(report, averages);
  // With 7 complex and 3 real trials the report has 42 lines; with complex ones only it has 13 +
  // 16 = 29.
  if (averages.complexCount > 0) addComplexTrials(report, averages);
  if (averages.realCount > 0) addRealTrials(report, averages, form);
}
