#pragma once
// An ordinary ARMA sample from the specified model, and the check that a
// generated sample is usable.

#include <cstdint>

#include "numeric/vector.h"
#include "records/arma_model.h"
#include "records/series.h"

// Generates T = series.length values of the model into data, drawing from
// seed: sets varEpsilon to 1 and clears bandLimited, since the data are
// ordinary whatever the model was last used for.
void generateOrdinarySeries(ArmaModel& model, Series& series, Vector& data, int32_t& seed);

// True when every value data[0..series.length-1] is finite; a model whose
// coefficients are so large that the recursion overflows gives values that are not.
bool generatedValuesFinite(const Series& series, const Vector& data);
