// The data-file reader fed a whole file's bytes, with the dialogue answered
// by a fixed script (join the lines, keep the default name).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "series/data_reader.h"

namespace {

// Pauses take any line; DECIDE and the naming question take the first
// character: every yes/no is answered y, so the naming reads a name too.
const char kAnswers[] = "data.txt\ny\ny\ny\ny\ny\ny\ny\ny\n";

void requireConsistentSeries(const ProgramState& state) {
  const Series& series = state.series;
  if (series.length < 0 || series.length > kDataCapacity) std::abort();
  for (int t = 0; t < series.length; ++t) {
    if (state.data[t] < series.yMin || state.data[t] > series.yMax) std::abort();
  }
}

// The transcript without the lines that show text of the file as it stands
// (the line that ended the reading, the missing value a line holds): a "nan"
// there is the file's, not a number the program made.
std::string withoutFileText(const std::string& transcript) {
  std::istringstream lines(transcript);
  std::string kept;
  std::string line;
  while (std::getline(lines, line)) {
    const bool showsFileText = line.find("Line ") != std::string::npos &&
                               (line.find(": <<") != std::string::npos ||
                                line.find(" holds a missing value (") != std::string::npos);
    if (!showsFileText) kept += line + "\n";
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static bool entered = false;
  if (!entered) enterScratchFolder();
  entered = true;
  {
    std::ofstream file("data.txt", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  }
  static ProgramState state;
  state = ProgramState{};
  FuzzConsole console(kAnswers);
  try {
    readAndNameData(state);
  } catch (const InputUsedUp&) {
  }
  requireConsistentSeries(state);
  requireFiniteNumbers(withoutFileText(console.out.str()), "the transcript");
  return 0;
}
