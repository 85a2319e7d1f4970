#pragma once
// What a run of Monte-Carlo trials is to do, as the trials' dialogue fixed it.

#include <cstdint>

#include "records/arma_model.h"

struct TrialPlan {
  // The model that generates the samples; for band-limited samples also
  // their band limit and their noise (bandLimit, contaminated, contaminationVariance).
  ArmaModel model;
  int16_t T = 0;             // values of each sample
  bool bandLimited = false;  // band-limited samples, else ordinary ones
  int16_t order = 0;         // order of the autoregressive model fitted to each sample
  int16_t count = 0;         // number of trials
  int32_t firstSeed = 0;     // the generator's seed when the first trial begins
  int threads = 1;           // worker threads (1: on the calling thread)
};
