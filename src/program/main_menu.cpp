#include "program/main_menu.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <system_error>

#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "filters/filter_menu.h"
#include "model/model_dialogue.h"
#include "montecarlo/graphical_trials.h"
#include "montecarlo/numerical_trials.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/screen_canvas.h"
#include "series/data_writer.h"
#include "series/get_data_menu.h"
#include "spectral/ar_estimation_menu.h"
#include "spectral/periodogram_menu.h"
#include "spectral/spectrum_menu.h"

namespace {

const char* const kBanner[] = {
    "",
    "     KESTRON",
    "",
    "     This program  can be used to investigate  band-limited autoregressive",
    "     processes, of which the  spectral density  functions are supported in",
    "     the  frequency domain on  an interval that  runs from  zero frequency",
    "     up to  a limiting value that  is  less  than the Nyquist frequency of",
    "     pi radians per sampling interval.",
    "",
    "     The consequences  can be investigated of ingnoring  the limitation in",
    "     frequency by estimating the parameters of the process via an ordinary",
    "     autoregressive estimator.",
    "",
    "     Appropriate  estimates  may be derived by  synthesising  a continuous",
    "     function  from the Fourier coefficients of the data and by resampling",
    "     the function at less  than the  original sampling  rate. In this way,",
    "     the resampled data can be  mapped onto the Nyquist interval, and then",
    "     an ordinary estimator can be used.",
    "",
};

// The address space a session needs beyond the program and its libraries,
// figures and trials aside: with less, not even a message could be formed
// once the first allocation fails.
constexpr std::size_t kSessionAddressSpace = std::size_t{1} << 20;
// The deepest the main thread's stack goes (the trials), claimed at the start.
constexpr std::size_t kStackClaim = std::size_t{1} << 20;

const char* const kMenuItems[] = {
    "         1. Page Parameters",
    "         2. Specify an Autoregressive Model",
    "         3. Get the Data and Plot the Data",
    "         4. Polynomial Detrending and Lowpass Filtering",
    "         5. Plot the Periodogram",
    "         6. Autoregressive Estimation",
    "         7. Plot the Spectral Density",
    "         8. Monte-Carlo Trials: Graphical",
    "         9. Monte-Carlo Trials: Numerical",
    "         10. SAVE and EXIT",
};

// What each item does, for the message when it runs out of memory.
const char* const kItemWork[] = {
    "The page parameters could not be set",      "The model could not be specified",
    "The data could not be got or plotted",      "The detrending or filtering could not be done",
    "The periodogram could not be plotted",      "The autoregressive estimation could not be done",
    "The spectral density could not be plotted", "The graphical trials could not be run",
    "The numerical trials could not be run",     "The data could not be saved",
};

// The message's subject for item (0: none chosen yet).
std::string workOf(int item) {
  return item >= 1 ? kItemWork[item - 1] : "The main menu could not be shown";
}

// The state before the item being run, to go back to when memory runs out.
// Kept out of the stack, which the trials need.
ProgramState stateBeforeItem;

void dispatch(int item, ProgramState& state) {
  switch (item) {
    case 1:
      pageDialogue(state);
      break;
    case 2:
      specifyModel(state);
      break;
    case 3:
      getDataMenu(state);
      break;
    case 4:
      filterMenu(state);
      break;
    case 5:
      periodogramMenu(state);
      break;
    case 6:
      autoregressiveEstimationMenu(state);
      break;
    case 7:
      spectrumMenu(state);
      break;
    case 8:
      graphicalTrials(state);
      break;
    case 9:
      numericalTrials(state);
      break;
    default:
      saveAndExitMenu(state);
      break;
  }
}

// Memory ran out inside an item (an allocation failed, or no thread could be
// started): its figure window goes, the state goes back to what it was before
// the item, unless its copy could not even be made (nothing had changed then),
// and the user is told; the main menu goes on.
void recoverFromMemoryShortage(const std::string& work, ProgramState& state, bool stateSaved) {
  closeGraphics();
  if (stateSaved) state = stateBeforeItem;
  writeLine();
  reportFault("    " + work + ": not enough memory.");
  writeLine("    Everything is kept as it was before this choice.");
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

// One round of the main menu: the menu, the choice and the item chosen.
void menuRound(ProgramState& state) {
  int item = 0;
  bool stateSaved = false;
  try {
    showNumberedMenu("    MARDOVIEL: Autoregressive Estimation", kMenuItems);
    item = readIntegerInRange(1, 10);
    stateBeforeItem = state;
    stateSaved = true;
    dispatch(item, state);
  } catch (const FigureMemoryShortage&) {
    recoverFromMemoryShortage("The figure could not be drawn", state, stateSaved);
  } catch (const std::bad_alloc&) {
    recoverFromMemoryShortage(workOf(item), state, stateSaved);
  } catch (const std::system_error& error) {
    if (error.code() != std::errc::resource_unavailable_try_again) throw;
    recoverFromMemoryShortage(workOf(item), state, stateSaved);
  }
}

}  // namespace

void showBanner() {
  setBackground(kBlue);
  clearScreen();
  for (const char* line : kBanner) writeLine(line);
  waitForReturn(66);
}

void runMainMenu(ProgramState& state) {
  while (!state.exitRequested) menuRound(state);
}

void runProgram(ProgramState& state) {
  if (!addressSpaceLeft(kSessionAddressSpace + kStackClaim)) {
    std::fputs("KESTRON cannot start: not enough memory.\n", stderr);
    std::exit(1);
  }
  claimStack(kStackClaim);
  showBanner();
  runMainMenu(state);
  leaveProgram(0);
}
