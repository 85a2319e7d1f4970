// The validated readers of the console dialogue, driven by scripted answers.
#include <gtest/gtest.h>

#include <functional>

#include "dialogue/prompts.h"
#include "platform/console.h"
#include "support/scripted_console.h"

namespace {

// Runs the console readers on scripted answers and checks the value returned, the exact text
// printed and that no answer is left unread. The table wraps each reader with its bounds in a
// callable returning double, so that integers, reals, yes or no and characters share one
// parameterized test. Separate tests cover the end of the input and overlong lines.
struct ReaderCase {
  const char* name;
  std::function<double()> read;
  const char* answers;
  double expected;
  const char* expectedOutput;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// The bounds are captured by value because the callable runs long after this function has
// returned.
std::function<double()> integerIn(int lo, int hi) {
  return [=] { return readIntegerInRange(lo, hi); };
}
std::function<double()> realIn(double lo, double hi) {
  return [=] { return readRealInRange(lo, hi); };
}
std::function<double()> yesNo() {
  return [] { return askYesNo("    Go on") ? 1.0 : 0.0; };
}
// The character is compared by its code, which a double holds exactly.
std::function<double()> character() {
  return [] { return double(readCharacter()); };
}
std::function<double()> real() {
  return [] { return readReal(); };
}

const char kIntegerHint[] = "    Type an integer in the interval [1, 10] \n\n";

// The form of an integer is checked before its range: 123456 has more than five digits and gets
// the hint, while 99999 is well formed and gets the range message. An empty line is passed over in
// silence by the integer reader but refused aloud by the real one. The bounds themselves are
// accepted, as 0, 2 and 8 show, and a lower bound of 0 has a message of its own.
const ReaderCase kCases[] = {
    {"IntegerBelow", integerIn(1, 10), "0\n7\n", 7,
     "    This integer is less than 1! (Try again).\n"},
    {"IntegerAbove", integerIn(1, 10), "11\n7\n", 7, "    This integer exceeds 10! (Try again).\n"},
    {"IntegerTrailingBlank", integerIn(1, 10), "1 \n7\n", 7, kIntegerHint},
    {"IntegerLeadingBlank", integerIn(1, 10), " 1\n7\n", 7, kIntegerHint},
    {"IntegerSixDigits", integerIn(1, 10), "123456\n7\n", 7, kIntegerHint},
    {"IntegerFiveNines", integerIn(1, 10), "99999\n7\n", 7,
     "    This integer exceeds 10! (Try again).\n"},
    {"IntegerEmptyLineSilent", integerIn(1, 10), "\n\n7\n", 7, ""},
    {"IntegerCrLf", integerIn(1, 10), "7\r\n", 7, ""},
    {"IntegerLoneMinus", integerIn(0, 12), "-\n", 0, ""},
    {"IntegerNegative", integerIn(-5, 5), "-3\n", -3, ""},
    {"YesWord", yesNo(), "yes\n", 1, "    Go on Y/N?\n"},
    {"NoGerman", yesNo(), "Nein\n", 0, "    Go on Y/N?\n"},
    {"YesAfterBlankAndEmpty", yesNo(), " y\n\nY\n", 1,
     "    Go on Y/N?\n    Go on Y/N?\n    Go on Y/N?\n"},
    {"CharacterTrimmed", character(), "  a  \n", 'a', ""},
    {"CharacterTwo", character(), "ab\n\nZ\n", 'Z',
     "    Type a single character!\n    Type a single character!\n"},
    {"RealTrimmed", real(), "  -12.5 \n", -12.5, ""},
    {"RealLeadingPoint", real(), ".25\n", 0.25, ""},
    {"RealTrailingPoint", real(), "5.\n", 5, ""},
    {"RealRefusals", real(), "1e3\n+3\n1,5\n1.2.3\n\n2\n", 2,
     "Type a number ! Type a number ! Type a number ! Type a number ! Type a number ! "},
    {"RealPositive", realIn(0, 1), "-0.1\n0\n", 0,
     "    The number should be positive!\n    Input another number\n"},
    {"RealBelowMinimum", realIn(2, 8), "1\n2\n", 2,
     "    This number is less that the minimum value  2.00\n    Input another number\n"},
    {"RealAboveMaximum", realIn(2, 8), "9\n8\n", 8,
     "    This number is greater that the maximum value  8.00\n    Input another number\n"},
};

class ReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, ReturnsValueAfterMessages) {
  const ReaderCase& c = GetParam();
  ScriptedConsole console(c.answers);
  EXPECT_EQ(c.read(), c.expected);
  EXPECT_EQ(console.output(), c.expectedOutput);
  EXPECT_TRUE(console.exhausted());
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReaderCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(ReaderTest, EndOfInputReachesTheHandler) {
  // "abc" is refused, so the reader asks for another line and meets the end; the exception must
  // leave its retry loop.
  ScriptedConsole console("abc\n");
  EXPECT_THROW(readIntegerInRange(1, 10), EndOfScript);
}

TEST(ReaderTest, LongLineIsCutTo255Characters) {
  ScriptedConsole console(std::string(300, 'x') + "\n");
  // The argument is the number of blanks before the marker; nothing of the typed line is echoed.
  waitForReturn(3);
  EXPECT_EQ(console.output(), "   <RETURN>\n");
}

// A pasted megabyte answer is not stored whole: the answer holds its first
// 255 characters and the next answer is read as it stands.
TEST(ReaderTest, MegabyteAnswerIsCutWithoutBeingStored) {
  ScriptedConsole console(std::string(1 << 20, 'x') + "\r\nnext\r\n");
  std::string answer = readLine();
  EXPECT_EQ(answer, std::string(255, 'x'));
  // Length alone would not reveal a string that grew to a megabyte and was then shortened, since
  // shortening normally keeps the capacity.
  EXPECT_LT(answer.capacity(), 4096u);
  // The rest of the long line must have been consumed up to its line end, or it would be returned
  // here as the next answer.
  EXPECT_EQ(readLine(), "next");
  EXPECT_TRUE(console.exhausted());
}

}  // namespace
