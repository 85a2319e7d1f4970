/*
 * Asks the questions of the console dialogue and turns the typed lines into checked values. The
 * numeric readers test the form of a line first, then convert it, then compare it with the bounds,
 * because the converters do no checking of their own. A refused answer leads to another pass of
 * the loop, so a reader returns only with an acceptable value or when reading itself throws.
 */
#include "dialogue/prompts.h"

#include "dialogue/text.h"
#include "platform/console.h"

bool askYesNo(const std::string& question) {
  for (;;) {
    writeLine(question + " Y/N?");
    std::string answer = readLine();
    // An empty line has no first character to test, so the question is written again.
    if (answer.empty()) continue;
    if (answer[0] == 'Y' || answer[0] == 'y') return true;
    if (answer[0] == 'N' || answer[0] == 'n') return false;
  }
}

int16_t readIntegerInRange(int lo, int hi) {
  for (;;) {
    std::string line = readLine();
    if (line.empty()) continue;
    // The form test admits at most five characters, so the converted value, 99999 at the largest,
    // cannot overflow 32 bits.
    if (!isIntegerText(line)) {
      beep(3);
      writeLine("    Type an integer in the interval [" + formatInteger(lo) + ", " +
                formatInteger(hi) + "] ");
      writeLine();
      continue;
    }
    int32_t v = textToInteger(line);
    if (v > hi) {
      beep(3);
      writeLine("    This integer exceeds " + formatInteger(hi) + "! (Try again).");
    } else if (v < lo) {
      beep(3);
      writeLine("    This integer is less than " + formatInteger(lo) + "! (Try again).");
    } else {
      // The narrowing is exact only because v already lies within the bounds, which must
      // themselves fit in 16 bits.
      return static_cast<int16_t>(v);
    }
  }
}

char readCharacter() {
  for (;;) {
    std::string answer = trimTrailing(trimLeading(readLine()));
    // Blanks around the character are gone by now, so " q " gives q, while an empty line or "ab"
    // is refused.
    if (answer.size() == 1) return answer[0];
    beep(3);
    writeLine("    Type a single character!");
  }
}

double readReal() {
  for (;;) {
    std::string answer = trimTrailing(trimLeading(readLine()));
    if (isRealText(answer)) return textToReal(answer);
    beep(3);
    writeText("Type a number ! ");
  }
}

double readRealInRange(double min, double max) {
  for (;;) {
    double x = readReal();
    if (x < min) {
      beep(3);
      // Zero itself passes, since only x < min is refused; the wording merely avoids quoting a
      // minimum of 0.00.
      if (min == 0.0) {
        writeLine("    The number should be positive!");
      } else {
        writeLine("    This number is less that the minimum value " + formatReal(min, 5, 2));
      }
      writeLine("    Input another number");
    } else if (x > max) {
      beep(3);
      writeLine("    This number is greater that the maximum value " + formatReal(max, 5, 2));
      writeLine("    Input another number");
    } else {
      return x;
    }
  }
}

namespace {

bool holdsControlCharacter(const std::string& text) {
  for (char c : text) {
    // Where char is signed, bytes above 127 are negative and would count as below 32, refusing
    // names with accented letters.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) return true;
  }
  return false;
}

}  // namespace

std::string readFileName(const std::string& question, bool onLineOfItsOwn) {
  for (;;) {
    if (onLineOfItsOwn) {
      writeLine(question);
    } else {
      writeText(question);
    }
    const Answer answer = readAnswer(AnswerKind::fileName);
    if (answer.tooLong) {
      // Both tests see the answer before trimming, so a tab at either end is refused, not dropped.
      reportFault("    A file name has at most 255 characters! (Try again).");
    } else if (holdsControlCharacter(answer.text)) {
      reportFault("    A file name cannot hold control characters! (Try again).");
    } else {
      return trimTrailing(trimLeading(answer.text));
    }
  }
}

void waitForReturn(int width) {
  // width must not be negative: the cast would turn it into an enormous length.
  writeLine(std::string(static_cast<std::size_t>(width), ' ') + "<RETURN>");
  readLine();
}

std::string fileFaultText(const std::string& file, const std::string& failure,
                          const std::string& reason) {
  return "    The " + file + " " + failure + ": " + reason + ".";
}

void reportFileFault(const std::string& file, const std::string& failure, const std::string& reason,
                     const std::string& sequel) {
  writeLine();
  reportFault(fileFaultText(file, failure, reason));
  if (!sequel.empty()) writeLine(sequel);
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

void showNumberedMenu(const std::string& title, const char* const* items, int count) {
  clearScreen();
  writeLine();
  writeLine(title);
  for (int i = 0; i < count; ++i) {
    writeLine();
    writeLine(items[i]);
  }
  writeLine();
  writeLine("                      Select a number and press <RETURN>");
}
