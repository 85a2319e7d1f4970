#include "montecarlo/trial_table.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "format/text.h"
#include "montecarlo/effective_roots.h"
#include "montecarlo/worker_pool.h"
#include "numeric/constants.h"

bool isCsvName(const std::string& name) {
  constexpr std::size_t kSuffix = 4;
  if (name.size() < kSuffix) return false;
  std::string suffix = name.substr(name.size() - kSuffix);
  for (char& c : suffix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return suffix == ".csv";
}

std::string summaryNameOf(const std::string& csvName) {
  assert(isCsvName(csvName));
  const std::size_t dot = csvName.size() - 4;
  return csvName.substr(0, dot) + "-summary" + csvName.substr(dot);
}

namespace {

// A real number with 17 significant digits, in the shortest of the fixed and
// exponent forms, as %.17g writes it but whatever the locale.
void appendReal(double value, std::string& text) {
  char buffer[32];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  text.append(buffer, result.ptr);
}

void appendInteger(long value, std::string& text) {
  char buffer[24];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

void appendHeader(int16_t k, std::string& text) {
  text += "trial,seed,T,theta,noise,order";
  for (int j = 1; j <= k; ++j) {
    text += ",alpha";
    appendInteger(j, text);
  }
  text += ",var_epsilon";
  if (k == 2) text += ",roots";
  text += '\n';
}

// The fields every row shares after its seed: T, theta, noise and the order.
std::string sharedFields(const TrialTableSetting& setting) {
  std::string fields = ",";
  appendInteger(setting.T, fields);
  fields += ',';
  if (setting.bandLimited) appendReal(setting.theta, fields);
  fields += ',';
  appendReal(setting.noise, fields);
  fields += ',';
  appendInteger(setting.order, fields);
  return fields;
}

// The estimate's fields, each after a comma; empty fields for a trial without one.
void appendEstimate(const TrialFit& fit, int16_t k, std::string& text) {
  const int fields = k + 1 + (k == 2 ? 1 : 0);
  if (!fit.fitted) {
    text.append(static_cast<std::size_t>(fields), ',');
    return;
  }
  for (int j = 1; j <= k; ++j) {
    text += ',';
    appendReal(fit.alpha[j], text);
  }
  text += ',';
  appendReal(fit.varEpsilon, text);
  if (k != 2) return;
  // Classified as the sums classify it.
  const double d = fit.alpha[1] * fit.alpha[1] - 4.0 * fit.alpha[0] * fit.alpha[2];
  text += d < 0.0 ? ",complex" : ",real";
}

// The rows of trials first..last-1.
void appendRowRange(const std::string& shared, int16_t k, const std::vector<TrialFit>& fits,
                    const std::vector<int32_t>& seeds, std::size_t first, std::size_t last,
                    std::string& text) {
  for (std::size_t i = first; i < last; ++i) {
    appendInteger(static_cast<long>(i + 1), text);
    text += ',';
    appendInteger(seeds[i], text);
    text += shared;
    appendEstimate(fits[i], k, text);
    text += '\n';
  }
}

// The rows a block holds, and the most bytes a row of order k takes: the
// integers, theta, the noise and k + 1 real numbers of at most 24 characters
// ("-1.2345678901234567e-308"), the commas, "complex" and the line end.
constexpr std::size_t kRowsPerBlock = 256;
constexpr std::size_t kMostRealBytes = 24;

std::size_t mostRowBytes(int16_t k) {
  const auto reals = static_cast<std::size_t>(k) + 3;
  return 5 + 6 + 6 + 2 + reals * kMostRealBytes + reals + 5 + 8 + 1;
}

// What the threads forming the blocks share.
struct RowBlocks {
  std::string shared;
  int16_t order = 0;
  const std::vector<TrialFit>* fits = nullptr;
  const std::vector<int32_t>* seeds = nullptr;
  std::vector<std::string>* blocks = nullptr;  // block 0 holds the header first
  std::atomic<std::size_t> next{0};
};

// Takes blocks until none is left. Each block's text was reserved for its
// rows, so that appending allocates nothing (and cannot throw) on a worker.
void formBlocks(void* argument) {
  RowBlocks& rows = *static_cast<RowBlocks*>(argument);
  const std::size_t n = rows.fits->size();
  for (std::size_t b;
       (b = rows.next.fetch_add(1, std::memory_order_relaxed)) < rows.blocks->size();) {
    const std::size_t first = b * kRowsPerBlock;
    appendRowRange(rows.shared, rows.order, *rows.fits, *rows.seeds, first,
                   std::min(n, first + kRowsPerBlock), (*rows.blocks)[b]);
  }
}

}  // namespace

void reserveTrialRows(int16_t k, int count, std::vector<std::string>& blocks) {
  const auto rows = static_cast<std::size_t>(count);
  blocks.assign(std::max<std::size_t>(1, (rows + kRowsPerBlock - 1) / kRowsPerBlock), "");
  const std::size_t blockBytes = kRowsPerBlock * mostRowBytes(k);
  for (std::string& block : blocks) block.reserve(blockBytes);
  // The header's room: its names are shorter than the longest row.
  blocks[0].reserve(blockBytes + mostRowBytes(k));
}

void formTrialRows(const TrialTableSetting& setting, const std::vector<TrialFit>& fits,
                   const std::vector<int32_t>& seeds, int threads,
                   std::vector<std::string>& blocks) {
  assert(seeds.size() == fits.size());
  assert(blocks.size() ==
         std::max<std::size_t>(1, (fits.size() + kRowsPerBlock - 1) / kRowsPerBlock));
  RowBlocks rows;
  rows.shared = sharedFields(setting);
  rows.order = setting.order;
  rows.fits = &fits;
  rows.seeds = &seeds;
  rows.blocks = &blocks;
  appendHeader(setting.order, blocks[0]);
  runOnWorkers(threads - 1, formBlocks, &rows);
}

namespace {

// The polynomial 1 + c[1] z + ... + c[2 pairs] z^2pairs of the effective roots
// of the model's conjugate pairs, each pair giving 1 - 2 m cos(a) z + m^2 z^2.
void effectivePolynomial(const ArmaModel& model, CoefficientVector& c) {
  c = CoefficientVector{};
  c[0] = 1.0;
  int degree = 0;
  for (int i = 1; i <= model.arPairs; ++i) {
    double argument = 0.0;
    double modulus = 0.0;
    effectiveRootParameters(model.arPolar[2 * i - 1], model.bandLimit, argument, modulus);
    const double linear = -2.0 * modulus * std::cos(argument * kPi / 180.0);
    const double quadratic = modulus * modulus;
    for (int j = degree + 2; j >= 0; --j) {
      double term = c[j];
      if (j >= 1) term += linear * c[j - 1];
      if (j >= 2) term += quadratic * c[j - 2];
      c[j] = term;
    }
    degree += 2;
  }
}

}  // namespace

void trueParameters(const ArmaModel& model, bool band, int16_t k, TrueParameters& truth) {
  truth = TrueParameters{};
  truth.effective = band;
  CoefficientVector alpha;
  if (band) {
    if (2 * model.arPairs != model.p) return;
    effectivePolynomial(model, alpha);
  } else {
    for (int j = 0; j <= model.p; ++j) alpha[j] = model.alpha[j] / model.alpha[0];
    if (model.q == 0) {
      const double scale = model.mu[0] / model.alpha[0];
      truth.known[k] = true;
      truth.value[k] = model.varEpsilon * scale * scale;
    }
  }
  for (int j = 1; j <= k; ++j) {
    truth.known[j - 1] = j <= model.p || model.q == 0;
    truth.value[j - 1] = j <= model.p ? alpha[j] : 0.0;
  }
}

namespace {

double parameterOf(const TrialFit& fit, int16_t k, int i) {
  return i < k ? fit.alpha[i + 1] : fit.varEpsilon;
}

// The spread of parameter i over the n fitted trials (n >= 1), its true value set.
void spreadOfParameter(const std::vector<TrialFit>& fits, int16_t k, int i, ParameterSpread& spread,
                       int16_t n) {
  const double truth = spread.trueValue;
  double sum = 0.0;
  for (const TrialFit& fit : fits) {
    if (fit.fitted) sum += parameterOf(fit, k, i);
  }
  spread.mean = sum / n;
  double squares = 0.0;
  double errors = 0.0;
  for (const TrialFit& fit : fits) {
    if (!fit.fitted) continue;
    const double x = parameterOf(fit, k, i);
    squares += (x - spread.mean) * (x - spread.mean);
    errors += (x - truth) * (x - truth);
  }
  spread.spread = n >= 2;
  if (spread.spread) {
    spread.sd = std::sqrt(squares / (n - 1));
    spread.se = spread.sd / std::sqrt(static_cast<double>(n));
  }
  if (!spread.known) return;
  spread.bias = spread.mean - truth;
  spread.rmse = std::sqrt(errors / n);
}

}  // namespace

void spreadOfEstimates(const std::vector<TrialFit>& fits, int16_t k, const TrueParameters& truth,
                       EstimateSpread& spread) {
  assert(k >= 0 && k <= kMaxTrialOrder);
  spread = EstimateSpread{};
  spread.effective = truth.effective;
  spread.order = k;
  for (const TrialFit& fit : fits) spread.trials = static_cast<int16_t>(spread.trials + fit.fitted);
  for (int i = 0; i <= k; ++i) {
    ParameterSpread& parameter = spread.parameter[i];
    parameter.known = truth.known[i];
    if (parameter.known) parameter.trueValue = truth.value[i];
    if (spread.trials > 0) spreadOfParameter(fits, k, i, parameter, spread.trials);
  }
}

namespace {

// The parameter's names in the table and on the screen.
std::string tableName(int16_t k, int i) {
  return i < k ? "alpha" + formatInteger(i + 1) : "var_epsilon";
}

std::string screenName(int16_t k, int i) {
  return i < k ? "alpha[" + formatInteger(i + 1) + "]" : "varEpsilon";
}

void appendField(bool exists, double value, std::string& text) {
  text += ',';
  if (exists) appendReal(value, text);
}

}  // namespace

void appendSpreadRows(const EstimateSpread& spread, std::string& text) {
  text += "parameter,mean,sd,se,true,bias,rmse\n";
  const int16_t k = spread.order;
  const bool estimated = spread.trials > 0;
  for (int i = 0; i <= k; ++i) {
    const ParameterSpread& p = spread.parameter[i];
    text += tableName(k, i);
    appendField(estimated, p.mean, text);
    appendField(estimated && p.spread, p.sd, text);
    appendField(estimated && p.spread, p.se, text);
    appendField(p.known, p.trueValue, text);
    appendField(estimated && p.known, p.bias, text);
    appendField(estimated && p.known, p.rmse, text);
    text += '\n';
  }
}

namespace {

// Each column is a blank and a number of this width; the names take kNameWidth.
constexpr int kColumnWidth = 10;
constexpr int kDecimals = 6;
constexpr std::size_t kNameWidth = 10;
const char* const kColumnNames[] = {"mean", "sd", "se", "true", "bias", "rmse"};

void addLine(ReportLines& report, const std::string& line = "") {
  assert(report.count < kMaxReportLines);
  report.line[report.count++] = line;
}

std::string column(bool exists, double value) {
  return exists ? " " + formatReal(value, kColumnWidth, kDecimals)
                : std::string(kColumnWidth + 1, ' ');
}

std::string nameField(const std::string& name) {
  return "    " + name + std::string(kNameWidth - name.size(), ' ');
}

std::string headingLine() {
  std::string line = nameField("parameter");
  for (const char* name : kColumnNames) {
    const std::string text = name;
    line += std::string(kColumnWidth + 1 - text.size(), ' ') + text;
  }
  return line;
}

std::string parameterLine(const std::string& name, const ParameterSpread& p) {
  std::string line = nameField(name);
  line += column(true, p.mean) + column(p.spread, p.sd) + column(p.spread, p.se);
  line += column(p.known, p.trueValue) + column(p.known, p.bias) + column(p.known, p.rmse);
  return trimTrailing(line);
}

}  // namespace

void spreadReportLines(const EstimateSpread& spread, ReportLines& report) {
  report.count = 0;
  addLine(report);
  addLine(report, "    SPREAD OF THE ESTIMATES OVER " + formatInteger(spread.trials) + " TRIALS");
  addLine(report);
  addLine(report, headingLine());
  addLine(report);
  const int16_t k = spread.order;
  for (int i = 0; i <= k; ++i)
    addLine(report, parameterLine(screenName(k, i), spread.parameter[i]));
  addLine(report);
  addLine(report, "    sd: the standard deviation over the trials; se = sd/sqrt(n), the");
  addLine(report, "    standard error of the mean; bias = mean - true; rmse: the root mean");
  addLine(report, spread.effective
                      ? "    square error; true: the effective value of the band-limited process."
                      : "    square error; true: the value of the generating model.");
}
