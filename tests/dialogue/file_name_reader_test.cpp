// The reader of file names that every file question uses: control characters
// and names over 255 characters are refused and asked again, blanks around a
// name dropped.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/prompts.h"
#include "support/scripted_console.h"

namespace {

// Drives readFileName with scripted answers and compares both the name returned and everything
// printed. A table row gives the answers, the expected name, the number of refusals and the one
// message that goes with them, from which the test rebuilds the expected output. A separate test
// covers the question printed on a line of its own.
const char kQuestion[] = "    Name the file = ";
const char kControl[] = "    A file name cannot hold control characters! (Try again).\n";
const char kTooLong[] = "    A file name has at most 255 characters! (Try again).\n";

struct FileNameCase {
  const char* name;
  // A std::string rather than a C string, so that an answer can hold a NUL byte: the NulByte row
  // passes its length, 11, explicitly.
  std::string answers;
  std::string expected;
  int refusals;  // how often the question was asked again
  const char* message;
};

// GoogleTest finds this overload by argument type and shows the case name instead of the raw bytes
// of the struct.
void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.name; }

class FileNameReaderTest : public testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameReaderTest, RefusesUntilTheNameIsSound) {
  const FileNameCase& c = GetParam();
  ScriptedConsole console(c.answers);
  EXPECT_EQ(readFileName(kQuestion), c.expected);
  std::string output = kQuestion;
  // With 2 refusals the output is question, message, question, message, question.
  for (int i = 0; i < c.refusals; ++i) output += c.message + std::string(kQuestion);
  EXPECT_EQ(console.output(), output);
  EXPECT_TRUE(console.exhausted());
}

// The longest name accepted: one more character is refused, while the carriage return of a CR LF
// line end does not count.
const std::string k255(255, 'f');

// The Tab row shows that a leading tab is refused, not dropped like a blank. In BeyondAsciiIsAName
// the letter e is written \x65 because a hex escape takes in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Answers, FileNameReaderTest,
    testing::Values(
        FileNameCase{"Plain", "fig.ps\n", "fig.ps", 0, ""}, FileNameCase{"Empty", "\n", "", 0, ""},
        FileNameCase{"BlanksAroundDropped", "   my data.txt  \n", "my data.txt", 0, ""},
        FileNameCase{"OnlyBlanksIsEmpty", "    \n", "", 0, ""},
        FileNameCase{"CrLfLineEnd", "fig.ps\r\n", "fig.ps", 0, ""},
        FileNameCase{"EscapeSequence", "dat.ps\x1b[D\x1b[Da\nfig.ps\n", "fig.ps", 1, kControl},
        FileNameCase{"Tab", "a\tb\n\tfig.ps\nfig.ps\n", "fig.ps", 2, kControl},
        FileNameCase{"Delete", "ab\x7f\nfig.ps\n", "fig.ps", 1, kControl},
        FileNameCase{"BellAndCarriageReturnInside", std::string("a\ab\nc\rd\nfig.ps\n"), "fig.ps",
                     2, kControl},
        FileNameCase{"NulByte", std::string("a\0b\nfig.ps\n", 11), "fig.ps", 1, kControl},
        FileNameCase{"BeyondAsciiIsAName", "donn\xc3\xa9\x65s.txt\n", "donn\xc3\xa9\x65s.txt", 0,
                     ""},
        FileNameCase{"Exactly255", k255 + "\n", k255, 0, ""},
        FileNameCase{"Exactly255WithCrLf", k255 + "\r\n", k255, 0, ""},
        FileNameCase{"Over255", k255 + "g\nfig.ps\n", "fig.ps", 1, kTooLong},
        FileNameCase{"Megabyte", std::string(1 << 20, 'f') + "\nfig.ps\n", "fig.ps", 1, kTooLong}),
    [](const testing::TestParamInfo<FileNameCase>& param) {
      return std::string(param.param.name);
    });

TEST(FileNameReaderTest, QuestionOnALineOfItsOwnIsAskedAgainSo) {
  ScriptedConsole console("\x1b\nSIM LOG\n");
  EXPECT_EQ(readFileName("    Name the file", true), "SIM LOG");
  EXPECT_EQ(console.output(),
            std::string("    Name the file\n") + kControl + "    Name the file\n");
}

}  // namespace
