/*
 * Saves the current series as a text file and runs the menu that offers this beside leaving the
 * program. The menu hands the series and its values to the writing dialogue, which checks the
 * values, asks its questions, opens the file and streams one formatted line per value. The open
 * and finish steps give back a reason as text, empty on success; a reason is shown to the user
 * with the file name.
 */
#include "series/data_writer.h"

#include <cmath>

#include "dialogue/prompts.h"
#include "dialogue/text.h"
#include "platform/console.h"
#include "platform/file_access.h"

namespace {

// The file is opened in binary mode, so this pair is written unchanged on platforms whose text
// mode would expand the LF again.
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

}  // namespace

// With serial numbers t = 7 and 1.5 give "  7     1.50000": three columns, two blanks, ten
// columns.
std::string dataFileLine(int t, double value, bool serialNumbers) {
  std::string line = serialNumbers ? formatInteger(t, 3) : std::string();
  return line + "  " + formatReal(value, 10, 5);
}

void writeDataFile(const Series& series, const Vector& data) {
  int nonFinite = firstNonFiniteValue(series, data);
  if (nonFinite >= 0) {
    refuseNonFiniteData(nonFinite);
    return;
  }
  bool serialNumbers = askYesNo("    Do you want to have serial numbers");
  std::string name = readFileName("    Name the new data file = ");
  if (name.empty()) return;

  OutputFile file;
  file.name = name;
  std::string refusal =
      openOutputFile(file, std::ios::binary | std::ios::trunc, kUnknownWriteFault);
  if (!refusal.empty()) {
    reportWriteFault(name, refusal);
    return;
  }
  file.stream << kLineEnd;
  for (int t = 0; t < series.length; ++t) {
    file.stream << dataFileLine(t, data[t], serialNumbers) << kLineEnd;
  }
  // The loop above does not test its writes; a failure is reported only through this result.
  const std::string failure = finishOutputFile(file, kUnknownWriteFault);
  if (!failure.empty()) reportWriteFault(name, failure);
}

void saveAndExitMenu(ProgramState& state) {
  clearScreen();
  for (const char* line : kSaveAndExitScreen) writeLine(line);
  int choice = readIntegerInRange(1, 3);
  if (choice == 1) {
    writeDataFile(state.series, state.data);
  } else if (choice == 3) {
    // Only a flag is raised here, and nothing is saved first.
    state.exitRequested = true;
  }
}
