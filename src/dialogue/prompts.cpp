/*
 * Questions go to the console and each answer comes back as a line of text, which is checked
 * before it is converted or returned. The readers loop until an answer passes, so their callers
 * need no error path; acceptIntegerInRange judges a single line and leaves the repeating to its
 * caller. Every refused answer is handed to refuseAnswer or refuseFileAnswer as well, even where
 * the screen stays silent. The remaining functions lay out file faults, pauses and menu screens
 * with the same console calls.
 */
#include "dialogue/prompts.h"

#include "format/text.h"
#include "platform/console.h"

namespace {

// A refusal the console shows (beep and message), ending a strict run.
void refuse(const std::string& message) {
  beep(3);
  writeLine(message);
  refuseAnswer(message);
}

}  // namespace

bool askYesNo(const std::string& question) {
  for (;;) {
    writeLine(question + " Y/N?");
    std::string answer = readLine();
    // Skipped before answer[0] is examined; the loop then writes the question again.
    if (answer.empty()) continue;
    // Only the first character decides, so "yes" counts as "y".
    if (answer[0] == 'Y' || answer[0] == 'y') return true;
    if (answer[0] == 'N' || answer[0] == 'n') return false;
    refuseAnswer("neither Y nor N");  // asked again, without a word
  }
}

// value is written only on success. lo and hi must themselves fit in int16_t, since an accepted
// number is narrowed to it.
bool acceptIntegerInRange(const std::string& line, int lo, int hi, int16_t& value) {
  if (!isIntegerText(line)) {
    refuse("    Type an integer in the interval [" + formatInteger(lo) + ", " + formatInteger(hi) +
           "] ");
    writeLine();
    return false;
  }
  // Compared with the bounds at 32 bits, before narrowing: 70000 cut to 16 bits would be 4464 and
  // could slip under hi.
  int32_t v = textToInteger(line);
  if (v > hi) {
    refuse("    This integer exceeds " + formatInteger(hi) + "! (Try again).");
  } else if (v < lo) {
    refuse("    This integer is less than " + formatInteger(lo) + "! (Try again).");
  } else {
    value = static_cast<int16_t>(v);
    return true;
  }
  return false;
}

int16_t readIntegerInRange(int lo, int hi) {
  for (;;) {
    std::string line = readLine();
    if (line.empty()) continue;
    int16_t value = 0;
    if (acceptIntegerInRange(line, lo, hi, value)) return value;
  }
}

char readCharacter() {
  for (;;) {
    std::string answer = trimTrailing(trimLeading(readLine()));
    // An empty or all-blank line has size 0 here and is refused with the message, unlike in
    // readIntegerInRange.
    if (answer.size() == 1) return answer[0];
    refuse("    Type a single character!");
  }
}

double readReal() {
  for (;;) {
    std::string answer = trimTrailing(trimLeading(readLine()));
    if (isRealText(answer)) return textToReal(answer);
    beep(3);
    // writeText does not end the line, so the next answer follows the message.
    writeText("Type a number ! ");
    refuseAnswer("Type a number !");
  }
}

// Needs min <= max; otherwise every number falls under one of the two refusals and the loop does
// not end.
double readRealInRange(double min, double max) {
  for (;;) {
    double x = readReal();
    if (x < min) {
      beep(3);
      const std::string message =
          min == 0.0 ? "    The number should be positive!"
                     : "    This number is less that the minimum value " + formatReal(min, 5, 2);
      writeLine(message);
      writeLine("    Input another number");
      refuseAnswer(message);
    } else if (x > max) {
      beep(3);
      const std::string message =
          "    This number is greater that the maximum value " + formatReal(max, 5, 2);
      writeLine(message);
      writeLine("    Input another number");
      refuseAnswer(message);
    } else {
      return x;
    }
  }
}

namespace {

bool holdsControlCharacter(const std::string& text) {
  for (char c : text) {
    // Where char is signed, bytes from 128 up would be negative and so below 32; the cast keeps
    // accented letters in UTF-8 acceptable.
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
    std::string refusal;
    std::string name = trimTrailing(trimLeading(answer.text));
    if (answer.tooLong) {
      refusal = "    A file name has at most 255 characters! (Try again).";
    } else if (holdsControlCharacter(answer.text)) {
      refusal = "    A file name cannot hold control characters! (Try again).";
    } else if (!name.empty() && namesTheRecord(name)) {
      // Read or written over, the record would no longer replay the session.
      refusal = "    This is the record of the session: choose another name.";
    } else {
      return name;
    }
    reportFault(refusal);
    refuseAnswer(refusal);
  }
}

// width must not be negative: the cast to size_t would turn it into a huge length.
void waitForReturn(int width) {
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
  refuseFileAnswer(failure + ": " + reason);
  if (!sequel.empty()) writeLine(sequel);
  writeLine();
  // Holds the fault on the screen until RETURN, before the caller can clear it.
  waitForReturn(kReturnWidthUnderText);
}

// Only draws the screen; reading the choice is left to the caller. items must hold at least count
// strings.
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
