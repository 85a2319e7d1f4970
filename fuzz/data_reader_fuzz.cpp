// The data-file reader fed a whole file's bytes, with the dialogue answered
// by a fixed script (join the lines, keep the default name).
#include <cmath>
#include <cstdlib>
#include <fstream>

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
  requireFiniteNumbers(console.out.str(), "the transcript");
  return 0;
}
