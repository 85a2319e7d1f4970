// The whole menu loop fed arbitrary bytes as its standard input, figures drawn
// off-screen only. File names stay inside a scratch folder: every '/' of the
// input becomes '_' (in this harness only), so no name reaches another folder.
// The words nan and inf are broken up in the input likewise: a name typed
// with them is echoed in the transcript and figure captions, and would be
// taken for a number the program wrote (no answer accepts them as numbers).
#include <algorithm>
#include <string>

#include "dialogue/program_state.h"
#include "fuzz_support.h"
#include "platform/screen_canvas.h"
#include "program/main_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static bool entered = false;
  if (!entered) {
    enterScratchFolder();
    setGraphicsOffscreen(true);
    entered = true;
  }
  std::string answers(reinterpret_cast<const char*>(bytes), size);
  std::replace(answers.begin(), answers.end(), '/', '_');
  breakNonFiniteWords(answers);
  static ProgramState state;
  state = ProgramState{};
  {
    FuzzConsole console(answers);
    try {
      showBanner();
      runMainMenu(state);
    } catch (const InputUsedUp&) {
    }
    requireFiniteNumbers(console.out.str(), "the transcript");
  }
  checkAndClearScratchFolder();
  return 0;
}
