// Band-limited samples compared bit for bit (as hexadecimal floating point)
// with samples recorded from the direct evaluation of every sine and cosine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/models.h"
#include "support/scripted_console.h"
#include "synth/band_limited_data.h"

namespace {

struct RecordedCase {
  int T;
  double theta;
  double noise;  // contamination variance; 0 for none
  std::vector<double> alpha;
  std::vector<double> mu;
};

// In the order of the recorded file; two successive samples each from seed 365.
const RecordedCase kRecorded[] = {
    {100, 45.0, 0.0, {1.0, -0.5}, {1.0}},
    {512, 90.0, 0.4, {1.0, -1.0, 0.5}, {1.0}},
    {255, 89.9, 0.0, {1.0, -0.9, 0.4, -0.1}, {1.0, 0.5, 0.25}},
    {16, 30.0, 0.1, {1.0, -0.6, 0.3}, {1.0, 0.4}},
};

ArmaModel modelOf(const RecordedCase& c) {
  ArmaModel model = armaModel(c.alpha, c.mu, 0.0);
  model.bandLimit = c.theta;
  model.contaminated = c.noise > 0.0;
  model.contaminationVariance = c.noise;
  return model;
}

std::string line(const char* format, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

TEST(BandLimitedReferenceTest, SamplesEqualTheRecordedBits) {
  std::string written;
  for (const RecordedCase& c : kRecorded) {
    ArmaModel model = modelOf(c);
    int32_t seed = 365;
    for (int sample = 0; sample < 2; ++sample) {
      Series series;
      series.length = static_cast<int16_t>(c.T);
      Vector data;
      ASSERT_TRUE(generateBandLimitedSeries(model, series, data, seed));
      written += line("sample T=%d theta=%g seed=%d\n", c.T, c.theta, seed);
      for (int t = 0; t < c.T; ++t) written += line("%a\n", data[t]);
    }
  }
  EXPECT_TRUE(equalsRecorded(written, "trials/band_limited_samples.txt"));
}

}  // namespace
