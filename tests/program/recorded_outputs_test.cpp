// The check of outputs against their recorded copies, on copies in a scratch
// folder: what a failure shows, what re-recording writes beside the copy, and
// that outputs checked under one name must agree.
#include "support/recorded_outputs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/screen_canvas.h"
#include "support/scripted_console.h"

namespace {

namespace fs = std::filesystem;

// KESTRON_RERECORD as a case wants it, restored afterwards (the tests may be
// run by scripts/rerecord-outputs with it set).
class RerecordSetting {
 public:
  explicit RerecordSetting(bool rerecord) {
    if (const char* value = std::getenv("KESTRON_RERECORD")) saved_ = value;
    if (rerecord)
      setenv("KESTRON_RERECORD", "1", 1);
    else
      unsetenv("KESTRON_RERECORD");
  }
  ~RerecordSetting() {
    if (saved_)
      setenv("KESTRON_RERECORD", saved_->c_str(), 1);
    else
      unsetenv("KESTRON_RERECORD");
  }
  RerecordSetting(const RerecordSetting&) = delete;
  RerecordSetting& operator=(const RerecordSetting&) = delete;

 private:
  std::optional<std::string> saved_;
};

// A recorded copy in a scratch folder, named as the checks name fixtures.
struct ScratchCopy {
  std::string name;  // relative to tests/fixtures
  std::string path;
};

ScratchCopy scratchCopy(const std::string& file, const std::optional<std::string>& recorded) {
  const fs::path folder = scratchDirectory();
  const std::string path = (folder / file).string();
  if (recorded) std::ofstream(path, std::ios::binary) << *recorded;
  return {fs::relative(path, KESTRON_FIXTURES).string(), path};
}

struct RecordingCase {
  const char* label;
  const char* file;
  std::optional<std::string> recorded;  // none: no recorded copy
  std::string output;
  bool rerecord;
  bool passes;
  const char* said;  // a part of the failure's message
  bool writesNew;
};

class RecordingTest : public testing::TestWithParam<RecordingCase> {};

TEST_P(RecordingTest, ChecksSayAndWriteBesideAsTheSettingWants) {
  const RecordingCase& c = GetParam();
  const RerecordSetting setting(c.rerecord);
  const ScratchCopy copy = scratchCopy(c.file, c.recorded);
  const testing::AssertionResult result = equalsRecorded(c.output, copy.name);
  EXPECT_EQ(static_cast<bool>(result), c.passes) << result.message();
  EXPECT_NE(std::string(result.message()).find(c.said), std::string::npos) << result.message();
  EXPECT_EQ(fs::exists(copy.path + ".new"), c.writesNew);
  if (c.writesNew) {
    EXPECT_EQ(readWholeFile(copy.path + ".new"), c.output);
  }
  if (c.recorded) {
    EXPECT_EQ(readWholeFile(copy.path), *c.recorded) << "the recorded copy is kept";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingTest,
    testing::Values(RecordingCase{"same", "log.txt", "one\ntwo\n", "one\ntwo\n", true, true,
                                  "equals", false},
                    RecordingCase{"textDiff", "log.txt", "one\ntwo\nthree\n", "one\n2\nthree\n",
                                  false, false, "-two\n+2\n", false},
                    RecordingCase{"textRerecorded", "log.txt", "one\ntwo\n", "one\n2\n", true,
                                  false, "re-recorded as", true},
                    RecordingCase{"noCopy", "new.txt", std::nullopt, "made\n", true, false,
                                  "has no recorded copy", true},
                    RecordingCase{"pdfBytes", "fig.pdf", std::string("%PDF-1.5\n%\x01\x02", 12),
                                  std::string("%PDF-1.5\n%\x01\x03", 12), false, false,
                                  "the first difference at byte 11", false}),
    [](const testing::TestParamInfo<RecordingCase>& param) {
      return std::string(param.param.label);
    });

// A run on one thread setting against another: the second output, here the
// recorded one, fails, and the copy the first wrote is taken away, so that
// nothing can be accepted from outputs that disagree.
TEST(RecordingTest, OutputsUnderOneNameMustAgree) {
  for (const bool rerecord : {false, true}) {
    const RerecordSetting setting(rerecord);
    const ScratchCopy copy = scratchCopy("transcript.txt", "recorded\n");
    EXPECT_FALSE(equalsRecorded("on one thread\n", copy.name));
    const testing::AssertionResult second = equalsRecorded("recorded\n", copy.name);
    EXPECT_FALSE(second) << rerecord;
    EXPECT_NE(std::string(second.message()).find("checked before under the name"),
              std::string::npos)
        << second.message();
    EXPECT_FALSE(fs::exists(copy.path + ".new")) << rerecord;
  }
}

TEST(RecordingTest, ACanvasSaysWhichPixelsDiffer) {
  setGraphicsOffscreen(true);
  int16_t driver = 0;
  int16_t mode = 0;
  openGraphics(driver, mode, " ");
  setColour(kColourYellow);
  moveTo(10, 20);
  lineTo(30, 20);
  const CanvasPixels drawn = canvasPixels();
  const RerecordSetting setting(true);
  const ScratchCopy copy = scratchCopy("canvas.png", std::nullopt);
  EXPECT_FALSE(equalsRecordedCanvas(drawn, copy.name));
  fs::rename(copy.path + ".new", copy.path);
  EXPECT_TRUE(equalsRecordedCanvas(drawn, copy.name));

  setColour(kColourRed);
  moveTo(5, 7);
  lineTo(5, 7);
  const ScratchCopy again{copy.name + "-again.png", copy.path + "-again.png"};
  fs::copy_file(copy.path, again.path);
  const testing::AssertionResult result = equalsRecordedCanvas(canvasPixels(), again.name);
  closeGraphics();
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message())
                .find("1 of 307200 pixels differ, within x 5..5, y 7..7; the first at (5, 7): "
                      "colour 0 recorded, 4 drawn"),
            std::string::npos)
      << result.message();
}

}  // namespace
