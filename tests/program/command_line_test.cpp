// The command line: the dialogue, the record of the answers, the generator's
// first seed, the usage, the version and unknown arguments.
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/transcript.h"

namespace {

// Checks answerCommandLine against a table of argument lists, each row holding the status, options
// and stream contents it should lead to. One parameterised test builds an argv from the row, makes
// the call with two string streams and compares the results. In the table, status -1 goes with
// options for the dialogue and nothing on either stream the row looks for, 0 with the usage or the
// version on the output, and 2 with a message on the error stream. A separate test calls
// writeUsage directly and looks for single phrases in its text.
struct CommandLineCase {
  std::vector<const char*> arguments;  // after the program's name
  int status;
  // Compared only when status is -1; "" then means that no record was asked for.
  std::string recordFile;
  int seed;  // the seed the dialogue starts from; -1: the start-up seed
  bool usageOnOut;
  bool versionOnOut;
  // The start of the message on standard error, which the usage then follows;
  // "" for nothing on standard error.
  const char* errorStart;
  // This field and the next come last and have defaults, so a row may stop after errorStart; a row
  // that sets strict must spell out recordStart too.
  RecordStart recordStart = RecordStart::empty;  // for the dialogue
  bool strict = false;
};

// The rows for 714024, accepted, and 714025, refused, pin the upper bound named here.
constexpr char kSeedRefusal[] = "kestron: --seed needs a whole number from 0 to 714024";

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AnswersOnTheRightStream) {
  const CommandLineCase& c = GetParam();
  // The program's name takes index 0, so the row without arguments passes a count of 1. Unlike the
  // argv of main, this one has no null pointer after its last entry: the call must stop at the
  // count, also when --record or --seed comes last and its value is missing.
  std::vector<const char*> argv = {"kestron"};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  std::ostringstream out, err;
  CommandLine options;
  // A marker no row expects as a file name. With status -1 it must be overwritten, even by "" when
  // no record is asked for; with 0 or 2 it must survive, as in --record a.txt --seed, where a good
  // file name comes before the refusal.
  options.recordFile = "unchanged";
  EXPECT_EQ(answerCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, options),
            c.status);
  EXPECT_EQ(options.recordFile, c.status == -1 ? c.recordFile : "unchanged");
  if (c.status == -1) {
    EXPECT_EQ(options.recordStart, c.recordStart);
    EXPECT_EQ(options.strict, c.strict);
    // Seed 0 is valid, so --seed=0 must set seedGiven; the value itself is compared only when a
    // seed was given.
    EXPECT_EQ(options.seedGiven, c.seed >= 0);
    if (c.seed >= 0) {
      EXPECT_EQ(options.seed, c.seed);
    }
  }
  // Must match the first two lines of the usage to the character, so a new option there has to be
  // added here as well.
  const std::string usage =
      "Usage: kestron [--help | --version] [--strict] [--record FILE | --record-append FILE]\n"
      "               [--seed N]\n";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. Comparing with the flag also fails a usage that appears where none is expected.
  EXPECT_EQ(out.str().rfind(usage, 0) == 0, c.usageOnOut) << out.str();
  // One line only: the first line end must also be the last character. On empty output the second
  // comparison alone would hold, since npos equals 0 - 1 in the unsigned size; the prefix test
  // keeps the result false.
  const bool versionLine =
      out.str().rfind("kestron ", 0) == 0 && out.str().find('\n') == out.str().size() - 1;
  EXPECT_EQ(versionLine, c.versionOnOut) << out.str();
  if (*c.errorStart != '\0') {
    // Only the start is compared, so the rows for unknown arguments leave open how the argument is
    // quoted after it.
    EXPECT_EQ(err.str().rfind(c.errorStart, 0), 0u) << err.str();
    EXPECT_TRUE(contains(err.str(), usage));
  } else {
    EXPECT_EQ(err.str(), "");
  }
}

// The rows are filled by position, in the order of the fields. They have no name generator, so a
// failure shows the row's index from 0, and a row inserted in the middle renumbers those after it.
// Several pairs differ in one detail: --help alone answers with 0 but after --strict it is refused
// with 2, and --record without a value gives another message than --record followed by "".
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        CommandLineCase{{}, -1, "", -1, false, false, ""},
        CommandLineCase{{"--record", "session.txt"}, -1, "session.txt", -1, false, false, ""},
        CommandLineCase{{"--record=a b.txt"}, -1, "a b.txt", -1, false, false, ""},
        CommandLineCase{
            {"--record"}, 2, "", -1, false, false, "kestron: --record needs the name of the file"},
        CommandLineCase{
            {"--record="}, 2, "", -1, false, false, "kestron: --record needs the name of the file"},
        CommandLineCase{{"--record", ""},
                        2,
                        "",
                        -1,
                        false,
                        false,
                        "kestron: --record: a file name is missing\n"},
        CommandLineCase{{"--record-append", ""},
                        2,
                        "",
                        -1,
                        false,
                        false,
                        "kestron: --record-append: a file name is missing\n"},
        CommandLineCase{
            {"--record-append", "s.txt"}, -1, "s.txt", -1, false, false, "", RecordStart::append},
        CommandLineCase{{"--record-append=s.txt", "--strict"},
                        -1,
                        "s.txt",
                        -1,
                        false,
                        false,
                        "",
                        RecordStart::append,
                        true},
        CommandLineCase{{"--strict"}, -1, "", -1, false, false, "", RecordStart::empty, true},
        CommandLineCase{{"--strict", "--record", "s.txt"},
                        -1,
                        "s.txt",
                        -1,
                        false,
                        false,
                        "",
                        RecordStart::empty,
                        true},
        CommandLineCase{{"--record-append"},
                        2,
                        "",
                        -1,
                        false,
                        false,
                        "kestron: --record-append needs the name of the file"},
        CommandLineCase{{"--record", "a", "--record", "b"},
                        2,
                        "",
                        -1,
                        false,
                        false,
                        "kestron: unknown argument "},
        CommandLineCase{
            {"--strict", "--help"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{
            {"--record", "a", "b"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{{"--recording"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{{"--help"}, 0, "", -1, true, false, ""},
        CommandLineCase{{"-h"}, 0, "", -1, true, false, ""},
        CommandLineCase{{"--version"}, 0, "", -1, false, true, ""},
        CommandLineCase{{"--verbose"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{{"answers.txt"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{{""}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{
            {"--help", "--version"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{{"--seed", "4711"}, -1, "", 4711, false, false, ""},
        CommandLineCase{{"--seed=0"}, -1, "", 0, false, false, ""},
        CommandLineCase{{"--strict", "--seed", "5", "--record-append", "r.txt"},
                        -1,
                        "r.txt",
                        5,
                        false,
                        false,
                        "",
                        RecordStart::append,
                        true},
        CommandLineCase{
            {"--seed", "714024", "--record", "a.txt"}, -1, "a.txt", 714024, false, false, ""},
        CommandLineCase{{"--record=a.txt", "--seed=12"}, -1, "a.txt", 12, false, false, ""},
        CommandLineCase{{"--seed", "714025"}, 2, "", -1, false, false, kSeedRefusal},
        CommandLineCase{{"--seed", "-1"}, 2, "", -1, false, false, kSeedRefusal},
        CommandLineCase{{"--seed", "12x"}, 2, "", -1, false, false, kSeedRefusal},
        CommandLineCase{{"--seed", " 12"}, 2, "", -1, false, false, kSeedRefusal},
        CommandLineCase{{"--seed="}, 2, "", -1, false, false, kSeedRefusal},
        CommandLineCase{{"--seed"}, 2, "", -1, false, false, kSeedRefusal},
        CommandLineCase{{"--record", "a.txt", "--seed"}, 2, "", -1, false, false, kSeedRefusal},
        CommandLineCase{
            {"--seed", "1", "--seed", "2"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{
            {"--seed", "1", "x"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{{"--seeds=1"}, 2, "", -1, false, false, "kestron: unknown argument "},
        CommandLineCase{
            {"--seed", "1", "--help"}, 2, "", -1, false, false, "kestron: unknown argument "}));

TEST(UsageTest, SaysWhatItIsWhereTheAnswersComeFromAndWhereTheGuideIs) {
  std::ostringstream out;
  writeUsage(out);
  EXPECT_TRUE(contains(out.str(), "band-limited autoregressive processes"));
  EXPECT_TRUE(contains(out.str(), "from standard input"));
  EXPECT_TRUE(contains(out.str(), "docs/guide.md"));
  // The spaces before the option and between the columns are part of the match, so realigning the
  // list of options means changing this line.
  EXPECT_TRUE(contains(out.str(), "  --seed N       start the generator from seed N"));
}

}  // namespace
