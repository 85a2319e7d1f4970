// The real binary refuses spectrum figures whose values overflow: the
// message, no window (none could open: the video driver does not exist), no
// figure file asked for, and the program carries on to a clean exit.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

const char kNoDisplay[] = "SDL_VIDEODRIVER=no-such-driver";

// The refusal and its pause.
const std::string kRefusal =
    "     The values of the spectrum exceed the range of real numbers.\n\n" + std::string(60, ' ') +
    "<RETURN>";

// Main-menu item 2: the moving average 1 + 1e250 z by its coefficients (the
// console takes no exponent, so 1e250 is written out), then the listing's pause.
const std::string kHugeMovingAverage = "2\nn\ny\nn\nn\n1\n1\n1" + std::string(250, '0') + "\n\n";

// The page dialogue: PostScript output, no TeX, 12 cm x 8 cm.
const char kPageWithPostScript[] = "y\nn\n12\n8\n";

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void expectRefusedWithoutFigures(const BinaryRun& run, int refusals) {
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_EQ(countOf(run.transcript, kRefusal), refusals) << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "FATAL ERROR"));
  EXPECT_FALSE(contains(run.transcript, "Name the PostScript File"));
}

// The spectrum of the specified model alone, twice: the refusal leaves the
// model as it was.
TEST(SpectrumEndToEndTest, OverflowingModelSpectrumIsRefusedBeforeAnyWindow) {
  const std::string answers = "\n" + kHugeMovingAverage + "7\n" + kPageWithPostScript +
                              "\n\n"     // the introduction, the refusal
                              "7\n\n\n"  // the same again
                              "10\n3\n";
  expectRefusedWithoutFigures(runKestron(answers, scratchDirectory(), kNoDisplay), 2);
}

// A sample of a mild model, then the huge model and an estimate: the
// periodogram with the generating spectrum, and the spectrum menu's figure of
// both models.
TEST(SpectrumEndToEndTest, OverflowingGeneratingSpectrumIsRefusedOverThePeriodogram) {
  const std::string sampleAndEstimate =
      "\n3\n2\nY\nN\nY\n2\n1\n0.5\n0.5\n\n\nN\n\n64\n7\n"  // 64 values of an AR(2)
      + kHugeMovingAverage + "6\n2\na\n\n";                // the huge model, an estimate
  const std::string answers = sampleAndEstimate + "5\n" + kPageWithPostScript +
                              "g\n\n"    // periodogram and generating spectrum
                              "7\n\n\n"  // estimate and model spectra
                              "10\n3\n";
  const BinaryRun run = runKestron(answers, scratchDirectory(), kNoDisplay);
  expectRefusedWithoutFigures(run, 2);
  EXPECT_TRUE(
      contains(run.transcript, "    You  have estimated  an AR model from  pseudo-random  data."));
}

}  // namespace
