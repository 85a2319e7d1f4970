/*
 * Writes the current series to a text file, one value per line, and runs the menu that offers this
 * or leaving the program. The data pass through checks before a file name is asked for: a value
 * that is not finite ends the attempt, and the sizes of the values then settle one number form for
 * the whole file. Faults in opening or finishing the file come back as text, where an empty string
 * means success, and are shown to the user.
 */
#include "series/data_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dialogue/prompts.h"
#include "format/text.h"
#include "platform/console.h"
#include "platform/file_access.h"

namespace {

const char kLineEnd[] = "\r\n";

const char* const kSaveAndExitScreen[] = {
    "", "    SAVE AND EXIT",
    "", "      1. Save the  Data",
    "", "      2. RETURN to the Main Menu",
    "", "      3. EXIT the Program",
    "", "                      Select a number and press RETURN",
};

constexpr char kUnknownWriteFault[] = "the data could not be written";

void reportWriteFault(const std::string& name, const std::string& reason) {
  reportFileFault("data file \"" + name + "\"", "could not be written", reason);
}

// Position of the first value of data[0..length-1] that is not a finite
// number (nan, inf), or -1 when all are finite.
int firstNonFiniteValue(const Series& series, const Vector& data) {
  for (int t = 0; t < series.length; ++t) {
    if (!std::isfinite(data[t])) return t;
  }
  return -1;
}

// Such a value would be written as "nan" or "inf", which no data file may
// hold: the reader refuses it, so the file could never be read back.
void refuseNonFiniteData(int t) {
  writeLine();
  reportFault("    The data hold a value that is not a finite number (at t = " + formatInteger(t) +
              ").");
  writeLine("    They cannot be saved: no data file has been written.");
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

// A value that five decimals write as zero though it is not.
bool lostAsZero(double value) {
  // The test goes through the printed text, so it follows the rounding of the output: 0.000004
  // prints as 0.00000 and is lost, while 0.00001 survives.
  return value != 0.0 && std::strtod(formatReal(value, 10, 5).c_str(), nullptr) == 0.0;
}

// Says, before the file is named, that the file uses exponent form and why.
void reportExponentForm(ExponentReason reason) {
  writeLine(reason == ExponentReason::allBelowOne
                ? "    The file uses exponent form (1.23457E-06): every value is below 1 in size."
                : "    The file uses exponent form (1.23457E-06): five decimals would write some "
                  "as 0.");
}

std::string exponentText(double value) {
  char buffer[32];
  // Twelve places hold a sign, six digits, the point and a two-digit exponent, as in -1.23457E-06,
  // so columns stay aligned.
  std::snprintf(buffer, sizeof buffer, "%12.5E", value);
  return buffer;
}

}  // namespace

// The size test comes first: 0.5 with 0.000004 gives allBelowOne, 3.2 with 0.000004 gives
// lostAsZero. A series of zeros also counts as allBelowOne; an empty one gives none.
ExponentReason exponentReasonOf(const Series& series, const Vector& data) {
  double largest = 0.0;
  bool lost = false;
  for (int t = 0; t < series.length; ++t) {
    largest = std::max(largest, std::fabs(data[t]));
    lost = lost || lostAsZero(data[t]);
  }
  if (series.length > 0 && largest < 1.0) return ExponentReason::allBelowOne;
  return lost ? ExponentReason::lostAsZero : ExponentReason::none;
}

std::string dataFileLine(int t, double value, bool serialNumbers, ValueForm form) {
  // With serial numbers a line holds two numbers, which the reader takes as index and observation;
  // without them it holds one.
  std::string line = serialNumbers ? formatInteger(t, 3) : std::string();
  return line + "  " +
         (form == ValueForm::exponent ? exponentText(value) : formatReal(value, 10, 5));
}

void writeDataFile(const Series& series, const Vector& data) {
  int nonFinite = firstNonFiniteValue(series, data);
  if (nonFinite >= 0) {
    refuseNonFiniteData(nonFinite);
    return;
  }
  bool serialNumbers = askYesNo("    Do you want to have serial numbers");
  const ExponentReason exponent = exponentReasonOf(series, data);
  if (exponent != ExponentReason::none) reportExponentForm(exponent);
  const ValueForm form = exponent == ExponentReason::none ? ValueForm::fixed : ValueForm::exponent;
  std::string name = readFileName("    Name the new data file = ");
  if (name.empty()) return;

  OutputFile file;
  file.name = name;
  // Binary mode keeps the explicit \r\n from being translated a second time on Windows.
  std::string refusal =
      openOutputFile(file, std::ios::binary | std::ios::trunc, kUnknownWriteFault);
  if (!refusal.empty()) {
    reportWriteFault(name, refusal);
    return;
  }
  file.stream << kLineEnd;
  for (int t = 0; t < series.length; ++t) {
    file.stream << dataFileLine(t, data[t], serialNumbers, form) << kLineEnd;
  }
  // The loop does not test the stream, so a failed write is reported only from here.
  const std::string failure = finishOutputFile(file, kUnknownWriteFault);
  if (!failure.empty()) reportWriteFault(name, failure);
}

void saveAndExitMenu(ProgramState& state) {
  clearScreen();
  for (const char* line : kSaveAndExitScreen) writeLine(line);
  // Choice 2 needs no branch: returning with exitRequested untouched is enough.
  int choice = readIntegerInRange(1, 3);
  if (choice == 1) {
    writeDataFile(state.series, state.data);
  } else if (choice == 3) {
    state.exitRequested = true;
  }
}
