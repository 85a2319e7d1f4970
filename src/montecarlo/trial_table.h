#pragma once
// The estimates of a run of numerical trials kept one per trial, their table
// as a CSV file, and their spread over the trials: the mean, the standard
// deviation, the standard error of the mean and, where the generating model
// gives the true value, the bias and the root mean square error.

#include <cstdint>
#include <string>
#include <vector>

#include "montecarlo/trial_report.h"
#include "montecarlo/trial_sums.h"
#include "records/arma_model.h"

// The estimate of one trial, written only by the thread that ran it.
struct TrialFit {
  bool fitted = false;
  double alpha[kMaxTrialOrder + 1] = {};
  double varEpsilon = 0.0;
};

// What every row of a run's table says of its samples.
struct TrialTableSetting {
  int16_t T = 0;
  bool bandLimited = false;
  double theta = 0.0;  // the band limit in degrees (band-limited samples)
  double noise = 0.0;  // the contamination as a proportion of the process variance
  int16_t order = 0;
};

// True when the name ends in ".csv", in any case: the log is then a CSV table.
bool isCsvName(const std::string& name);

// The name of the spread table beside the CSV table name: "-summary" before its ".csv".
std::string summaryNameOf(const std::string& csvName);

// Makes room for the table of count trials of order k: empty blocks of
// text, each reserved for the longest rows it will hold (the first for the
// header too), so that forming the table asks for no memory.
void reserveTrialRows(int16_t k, int count, std::vector<std::string>& blocks);

// The table of the trials, its rows formed a block at a time on the trials'
// worker threads (threads of them, the calling one included) into the blocks
// reserveTrialRows made for fits.size() trials of setting.order. Written one
// after another the blocks are the header and one row per trial, in trial
// order, each line ended by LF: trial (1..n), seed (seeds[i], the generator's
// seed at the start of the trial's sample), T, theta (empty for ordinary
// samples), noise, order, alpha1..alphaK, var_epsilon and, for order 2, roots
// ("complex" or "real"). A trial without an estimate leaves its estimate
// fields empty. Every real number has 17 significant digits, so that it
// reads back exactly.
void formTrialRows(const TrialTableSetting& setting, const std::vector<TrialFit>& fits,
                   const std::vector<int32_t>& seeds, int threads,
                   std::vector<std::string>& blocks);

// The parameters of a fit of order k: alpha1..alphak, then varEpsilon (index k).
constexpr int kMaxTrialParameters = kMaxTrialOrder + 1;

// The true values of the parameters, where they are known.
struct TrueParameters {
  bool effective = false;  // the effective values of band-limited samples
  bool known[kMaxTrialParameters] = {};
  double value[kMaxTrialParameters] = {};
};

// The true values for a fit of order k to samples of the model. Ordinary
// samples: the model's coefficients alpha[j] / alpha[0] (j <= p), zero beyond
// p for a model without zeros, and varEpsilon (mu[0] / alpha[0])^2 for a model
// without zeros. Band-limited samples: the coefficients of the polynomial of
// the effective roots of the model's conjugate pairs, the ones the analysis
// shows (only when every pole is in a pair), zero beyond p for a model without
// zeros; the variance of the band-limited innovations is not known.
void trueParameters(const ArmaModel& model, bool band, int16_t k, TrueParameters& truth);

struct ParameterSpread {
  double mean = 0.0;
  bool spread = false;  // two trials or more: sd and se exist
  double sd = 0.0;      // the standard deviation, divisor n - 1
  double se = 0.0;      // the standard error of the mean, sd / sqrt(n)
  bool known = false;   // the true value is known: bias and rmse exist
  double trueValue = 0.0;
  double bias = 0.0;  // mean - true
  double rmse = 0.0;  // the root of the mean of (estimate - true)^2
};

struct EstimateSpread {
  int16_t order = 0;
  int16_t trials = 0;      // the trials that gave an estimate
  bool effective = false;  // the true values are those of the band-limited process
  ParameterSpread parameter[kMaxTrialParameters];  // alpha1..alphak, then varEpsilon
};

// The spread of the fitted trials' estimates of order k; the means are summed
// in trial order, as the averages of the report are, to the same bits.
void spreadOfEstimates(const std::vector<TrialFit>& fits, int16_t k, const TrueParameters& truth,
                       EstimateSpread& spread);

// The spread table: the header parameter,mean,sd,se,true,bias,rmse and one row
// per parameter (alpha1..alphak, var_epsilon); what does not exist is empty.
void appendSpreadRows(const EstimateSpread& spread, std::string& text);

// The screen of the spread, one line per parameter under a title and a
// heading, then what the true values are.
void spreadReportLines(const EstimateSpread& spread, ReportLines& report);
