#pragma once
// Validated readers of the console dialogue. None returns an unchecked answer:
// each repeats, with its message, until the answer is acceptable.

#include <cstddef>
#include <cstdint>
#include <string>

// Writes question + " Y/N?"; true for an answer starting 'Y'/'y', false for 'N'/'n'.
bool askYesNo(const std::string& question);
// An integer lo <= v <= hi; empty lines are read again silently.
int16_t readIntegerInRange(int lo, int hi);
// One answer line of readIntegerInRange: true with value set when line is
// such an integer, else false once the refusal is shown.
bool acceptIntegerInRange(const std::string& line, int lo, int hi, int16_t& value);
// A single non-blank character, its case kept.
char readCharacter();
// A real of the form -ddd.ddd (no exponent, no '+').
double readReal();
// A real min <= x <= max (both bounds inclusive).
double readRealInRange(double min, double max);
// Asks for the name of a file: writes question (a line of its own when
// onLineOfItsOwn, else the answer follows it on the same line) and reads the
// name, with file names completed by Tab at a terminal. A name that holds a
// control character (a byte below 32, or 127: an escape sequence, a tab),
// that is longer than kMaxLineLength (255) characters or that names the
// record of the answers is refused with a beep and a short message, and the
// question is asked again. Blanks around the
// name are dropped; an empty answer is returned as it is.
std::string readFileName(const std::string& question, bool onLineOfItsOwn = false);
// Writes width blanks and "<RETURN>", then reads one line and ignores it.
void waitForReturn(int width);
// The width of the RETURN pause under a screen of text: a message, a refusal,
// an explanation or a table of results. (Screens laid out on their own, such as
// the introductions of the menus, have their own widths.)
inline constexpr int kReturnWidthUnderText = 60;

// "    The <file> <failure>: <reason>.": how a file that cannot be opened,
// created, read or written is told. file names it as the dialogue calls it
// (data file "x.dat", file x.log), failure says what failed ("cannot be
// opened"), reason is the system's (systemReason) or the kind of file's.
std::string fileFaultText(const std::string& file, const std::string& failure,
                          const std::string& reason);
// That text as a fault between empty lines, with sequel under it when not
// empty, then the RETURN pause; a refusal of the file name read last.
void reportFileFault(const std::string& file, const std::string& failure, const std::string& reason,
                     const std::string& sequel = "");

// A numbered menu screen: cleared screen, an empty line, the title, each item
// after an empty line, then an empty line and "Select a number and press <RETURN>".
void showNumberedMenu(const std::string& title, const char* const* items, int count);
template <std::size_t N>
void showNumberedMenu(const std::string& title, const char* const (&items)[N]) {
  showNumberedMenu(title, items, static_cast<int>(N));
}
