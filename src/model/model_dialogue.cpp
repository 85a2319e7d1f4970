// The dialogue SPECIFY AN AUTOREGRESSIVE MODEL and its coefficient form.
#include "model/model_dialogue.h"

#include <string>

#include "dialogue/prompts.h"
#include "format/text.h"
#include "model/root_dialogues.h"
#include "model/root_tables.h"
#include "model/roots.h"
#include "platform/console.h"

namespace {

void listCoefficients(const char* name, int16_t order, const CoefficientVector& c) {
  for (int j = 0; j <= order; ++j) {
    writeLine(std::string("    ") + name + "(" + formatInteger(j) +
              ") = " + formatReal(c[j], 8, 4));
  }
}

void refuseCoefficients(const char* reason) {
  beep(3);
  writeLine(reason);
  writeLine("    Respecify the coefficients.");
}

// The root finder works in plain double arithmetic: with a coefficient far
// beyond the others (about 1e80 at order 12) its squares overflow and the
// computed roots come out as NaN, which no later analysis can use.
bool rootsAreFinite(int16_t order, const ComplexTable& coefficients) {
  ComplexTable roots;
  PolarTable polar;
  polynomialRoots(order, coefficients, roots, polar);
  return allFinite(1, order, roots);
}

// gamma[0] = 0 leaves the roots undefined (a root at infinity), so it is refused
// in either polynomial, and so are coefficients too large to be numbers. The
// poles must then pass Jury's test (a constant has no poles to test); last, the
// roots of either polynomial must come out finite.
bool coefficientsAcceptable(int16_t order, const ComplexTable& coefficients, bool checkStability) {
  if (coefficients[0].re == 0.0) {
    beep(3);
    writeLine("    The coefficient gamma[0] must not be zero.");
    return false;
  }
  if (!allFinite(0, order, coefficients)) {
    refuseCoefficients("    The coefficients are too large!");
    return false;
  }
  if (checkStability && order > 0) {
    CoefficientVector v;
    for (int j = 0; j <= order; ++j) v[j] = coefficients[j].re;
    const JuryVerdict verdict = juryStabilityTest(v, order);
    writeStabilityReport(verdict);
    if (!verdict.stable()) {
      refuseCoefficients("    The roots are unstable!");
      return false;
    }
  }
  if (rootsAreFinite(order, coefficients)) return true;
  refuseCoefficients("    The roots cannot be computed!");
  return false;
}

}  // namespace

void writeStabilityReport(const JuryVerdict& verdict) {
  if (verdict.constantNotDominant) writeLine("Abs(alpha[0]) <= Abs(alpha[p]): stable is false");
  if (verdict.notPositiveAtOne) writeLine("q(1) <= 0: stable is false");
  if (verdict.notPositiveAtMinusOne) writeLine(" q(-1) <= 0: stable is false");
  if (!verdict.passedPreliminaryTests) return;
  writeLine("    The polynomial has passed the preliminary tests");
  writeLine();
  for (int k = 0; k < verdict.failedReductions; ++k) {
    writeLine("    THE POLYNOMIAL IS UNSTABLE");
    writeLine();
  }
}

void coefficientsDialogue(int16_t& order, ComplexTable& coefficients, bool checkStability) {
  writeLine("    What is the order of the polynomial?");
  order = readIntegerInRange(0, kMaxPolynomialOrder);
  writeLine();
  writeLine("    Real coefficients");
  do {
    writeLine();
    for (int j = 0; j <= order; ++j) {
      writeLine("    Specify   gamma[" + formatInteger(j) + "]");
      coefficients[j] = {readReal(), 0.0};
    }
  } while (!coefficientsAcceptable(order, coefficients, checkStability));
}

void specifyPolynomial(int16_t& order, int16_t& pairs, CoefficientVector& coefficients,
                       bool checkStability, PolarTable& polar, ComplexTable& roots) {
  ComplexTable local;
  local[0] = {1.0, 0.0};
  const bool polarForm =
      askYesNo("    Do you want to specify the auxiliary polynomial in polar form");
  const bool cartesianForm = !polarForm && askYesNo("    Do you want to specify in Cartesian form");
  if (polarForm) {
    rootsPolarDialogue(order, pairs, roots, checkStability, polar);
  } else if (cartesianForm) {
    rootsCartesianDialogue(order, pairs, roots, checkStability, polar);
  } else {
    writeLine("    You have chosen to specify the polynomial coefficients");
    coefficientsDialogue(order, local, checkStability);
  }
  if (polarForm || cartesianForm) {
    polynomialFromRoots(order, roots, local);
  } else {
    polynomialRoots(order, local, roots, polar);
    // Later analyses read the first 2 pairs roots as conjugate pairs.
    pairs = arrangeConjugatePairs(order, roots, polar);
  }
  for (int j = 0; j <= order; ++j) coefficients[j] = local[j].re;
}

void specifyModel(ProgramState& state) {
  ArmaModel& model = state.model;
  clearScreen();
  writeLine();
  writeLine("    SPECIFY AN AUTOREGRESSIVE MODEL");
  writeLine();
  model.p = 0;
  model.q = 0;
  if (askYesNo("    Are there any poles")) {
    specifyPolynomial(model.p, model.arPairs, model.alpha, true, model.arPolar, model.arRoots);
  } else {
    // The pairs counts describe the roots: later analyses loop over them.
    model.alpha[0] = 1.0;
    model.arPairs = 0;
  }
  writeLine();
  if (askYesNo("    Are there any zeros")) {
    specifyPolynomial(model.q, model.maPairs, model.mu, false, model.maPolar, model.maRoots);
  } else {
    model.mu[0] = 1.0;
    model.maPairs = 0;
  }
  writeLine("    Denominator Coefficients");
  writeLine();
  listCoefficients("alpha", model.p, model.alpha);
  writeLine();
  writeLine("    Numerator Coefficients");
  writeLine();
  listCoefficients("mu", model.q, model.mu);
  writeLine();
  writeLine("    Press <RETURN> to continue");
  readLine();
  state.modelSpecified = true;
  model.bandLimited = false;
  model.varEpsilon = 1.0;
  state.arEstimated = false;
  clearScreen();
}

bool retainSpecifiedModel(ProgramState& state) {
  if (!state.modelSpecified) return false;
  beep(3);
  state.modelSpecified =
      askYesNo("    You have already specified the model. Do you wish to retain it");
  return state.modelSpecified;
}
