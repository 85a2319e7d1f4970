#pragma once
// The dialogue SPECIFY AN AUTOREGRESSIVE MODEL: the poles and the zeros of the
// ARMA model, each given by roots (polar or Cartesian) or by coefficients.

#include <cstdint>

#include "dialogue/program_state.h"
#include "model/roots.h"
#include "numeric/complex.h"
#include "numeric/vector.h"
#include "records/arma_model.h"

// The whole dialogue. On return state.model holds p, q, alpha[0..p], mu[0..q],
// the root and polar tables and varEpsilon = 1; bandLimited is cleared
// (contaminated is kept), modelSpecified is set and arEstimated cleared. A
// polynomial that is not there has order 0 and no pairs.
void specifyModel(ProgramState& state);

// With a model specified, asks after a beep whether to retain it; an answer of
// no clears modelSpecified. True when a specified model stands, else the
// caller has one specified. Without a model nothing is asked.
bool retainSpecifiedModel(ProgramState& state);

// One polynomial (order 0..20): asks for the form, runs its dialogue and writes
// the order, the pairs count, coefficients[0..order] (real parts), roots[1..order]
// and polar[1..order]. checkStability is on for the poles: roots of modulus 1 or
// more and unstable coefficients are refused. After coefficients the roots are
// arranged as the root forms give them (pairs first) and pairs counts them.
void specifyPolynomial(int16_t& order, int16_t& pairs, CoefficientVector& coefficients,
                       bool checkStability, PolarTable& polar, ComplexTable& roots);

// Reads the order (0..20) and gamma[0..order] into coefficients (imaginary parts
// 0). gamma[0] = 0 is refused; with checkStability the coefficients are also
// asked again, all of them, until Jury's test passes (order 0 has no poles to
// test and is accepted).
void coefficientsDialogue(int16_t& order, ComplexTable& coefficients, bool checkStability);

// The lines that report Jury's test of typed pole coefficients: one for each
// failed preliminary condition, "passed the preliminary tests" and a blank
// line when the reductions ran, and a line and a blank line for each failed
// reduction.
void writeStabilityReport(const JuryVerdict& verdict);
