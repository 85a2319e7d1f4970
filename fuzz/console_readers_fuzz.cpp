// The console readers fed arbitrary answer lines. The first byte picks the
// reader and, for the bounded ones, its bounds; the rest are the answers.
// Every value returned must be of the form and within the bounds asked for.
#include <cmath>
#include <cstdlib>
#include <string>

#include "dialogue/prompts.h"
#include "fuzz_support.h"

namespace {

// Bounds the program uses: menus, orders, trials; reals of [0, 1] and [2, 8].
const int kIntegerBounds[][2] = {{1, 10}, {0, 12}, {1, 10000}, {0, 20}, {-5, 5}, {2, 3}};
const double kRealBounds[][2] = {{0.0, 1.0}, {2.0, 8.0}, {0.0, 180.0}};

void readOne(int pick) {
  switch (pick % 5) {
    case 0: {
      const int* bounds = kIntegerBounds[(pick / 5) % 6];
      int16_t v = readIntegerInRange(bounds[0], bounds[1]);
      if (v < bounds[0] || v > bounds[1]) std::abort();
      break;
    }
    case 1: {
      double x = readReal();
      if (std::isnan(x)) std::abort();
      break;
    }
    case 2: {
      const double* bounds = kRealBounds[(pick / 5) % 3];
      double x = readRealInRange(bounds[0], bounds[1]);
      if (!(x >= bounds[0] && x <= bounds[1])) std::abort();
      break;
    }
    case 3: {
      char c = readCharacter();
      if (c == ' ' || c == '\t' || c == '\n') std::abort();
      break;
    }
    default:
      askYesNo("    Question");
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  const int pick = bytes[0];
  FuzzConsole console(std::string(reinterpret_cast<const char*>(bytes) + 1, size - 1));
  try {
    for (;;) readOne(pick);
  } catch (const InputUsedUp&) {
  }
  return 0;
}
