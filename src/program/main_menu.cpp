#include "program/main_menu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "filters/filter_menu.h"
#include "format/text.h"
#include "model/model_dialogue.h"
#include "montecarlo/graphical_trials.h"
#include "montecarlo/numerical_trials.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/memory.h"
#include "platform/screen_canvas.h"
#include "program/command_line.h"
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

// One item of the main menu: its title in the menu, its line on the help
// screen, the handler that runs it and what the user is told could not be
// done when memory runs out in it (the state then goes back as it was).
struct MainMenuItem {
  const char* title;
  const char* help;
  void (*run)(ProgramState&);
  const char* failure;
};

// The items in the order of their numbers, from 1.
const MainMenuItem kMainMenu[] = {
    {"Page Parameters", "Page Parameters: PostScript (and TeX) files on or off, the figure size",
     pageDialogue, "The page parameters could not be set"},
    {"Specify an Autoregressive Model",
     "Specify an Autoregressive Model: its poles and zeros, or its coefficients", specifyModel,
     "The model could not be specified"},
    {"Get the Data and Plot the Data",
     "Get the Data and Plot the Data: read a file or generate a sample, plot it", getDataMenu,
     "The data could not be got or plotted"},
    {"Polynomial Detrending and Lowpass Filtering",
     "Polynomial Detrending and Lowpass Filtering of the data", filterMenu,
     "The detrending or filtering could not be done"},
    {"Plot the Periodogram", "Plot the Periodogram of the data, alone or with the model's spectrum",
     periodogramMenu, "The periodogram could not be plotted"},
    {"Autoregressive Estimation", "Autoregressive Estimation: a Yule-Walker fit to the data",
     autoregressiveEstimationMenu, "The autoregressive estimation could not be done"},
    {"Plot the Spectral Density",
     "Plot the Spectral Density of the model, of the estimate, or both", spectrumMenu,
     "The spectral density could not be plotted"},
    {"Monte-Carlo Trials: Graphical",
     "Monte-Carlo Trials: Graphical: the spectra of many estimates in one figure", graphicalTrials,
     "The graphical trials could not be run"},
    {"Monte-Carlo Trials: Numerical",
     "Monte-Carlo Trials: Numerical: the averages of many estimates", numericalTrials,
     "The numerical trials could not be run"},
    {"SAVE and EXIT", "SAVE and EXIT: save the series as a text file, or end the program",
     saveAndExitMenu, "The data could not be saved"},
};
constexpr int kMainMenuCount = static_cast<int>(std::size(kMainMenu));

const MainMenuItem& mainMenuItem(int number) { return kMainMenu[number - 1]; }

// The help screen at the main menu ("help" or "?"): a line for each item
// between its head and its tail; the guide's place follows it.
const char* const kHelpHead[] = {
    "",
    "    HELP",
    "",
    "    Type the number of an item and press <RETURN>:",
};
const char* const kHelpTail[] = {
    "    q, quit or exit ends the program; help or ? shows this screen.",
    "",
    "    Editing an answer: Left/Right, Home/End, Backspace/Delete, Ctrl-A/E (start,",
    "    end), Ctrl-K (delete to the end), Ctrl-U (to the start), Ctrl-W (the word",
    "    before), Up/Down (earlier answers), Tab (completes a file name).",
    "    Ctrl-C ends the item at work and keeps everything as it was before it; at",
    "    the main menu it ends the program.",
    "    kestron --record FILE keeps the answers in FILE, kestron < FILE replays",
    "    them, kestron --strict < FILE stops at the first refused answer.",
};

// The words the main menu takes beside the numbers.
enum class MenuWord { none, exit, help };

MenuWord menuWord(const std::string& answer) {
  std::string word = trimTrailing(trimLeading(answer));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "q" || word == "quit" || word == "exit") return MenuWord::exit;
  if (word == "help" || word == "?") return MenuWord::help;
  return MenuWord::none;
}

void showHelp() {
  clearScreen();
  writeLines(kHelpHead);
  for (int number = 1; number <= kMainMenuCount; ++number) {
    const std::string gap = number < 10 ? "  " : " ";
    writeLine("      " + std::to_string(number) + gap + mainMenuItem(number).help);
  }
  writeLines(kHelpTail);
  std::string guide = guideLine();
  if (!guide.empty() && guide.back() == ';') guide.back() = '.';
  writeLine("    " + guide);
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

// The menu's choice: an item's number, or 0 for a word that ends the program.
int readMenuChoice() {
  for (;;) {
    const std::string answer = readLine();
    if (answer.empty()) continue;
    switch (menuWord(answer)) {
      case MenuWord::exit:
        return 0;
      case MenuWord::help:
        return -1;
      case MenuWord::none:
        break;
    }
    int16_t item = 0;
    if (acceptIntegerInRange(answer, 1, kMainMenuCount, item)) return item;
  }
}

// The message's subject for item (0: none chosen yet).
std::string workOf(int item) {
  return item >= 1 ? mainMenuItem(item).failure : "The main menu could not be shown";
}

// The state before the item being run, to go back to when memory runs out.
// Kept out of the stack, which the trials need.
ProgramState stateBeforeItem;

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

// Set when an item was interrupted: the next menu says so under its choices
// (a message before the menu would be cleared with the screen at once).
bool interruptNoticePending = false;

// Ctrl-C ended the item: its figure window goes, the state goes back to what
// it was before the item (an unfinished file went with the exception), and
// so does the record, from the choice of the item on: replayed, it runs as
// the session went on.
void recoverFromInterrupt(ProgramState& state, long recordBeforeChoice) {
  endInterruptibleWork();
  closeGraphics();
  state = stateBeforeItem;
  cutRecordTo(recordBeforeChoice);
  interruptNoticePending = true;
}

// Runs the item chosen; Ctrl-C at a terminal ends it (platform/interrupt.h).
void runItem(int item, ProgramState& state, long recordBeforeChoice) {
  beginInterruptibleWork();
  try {
    mainMenuItem(item).run(state);
  } catch (const Interrupted&) {
    recoverFromInterrupt(state, recordBeforeChoice);
    return;
  } catch (...) {
    endInterruptibleWork();
    throw;
  }
  endInterruptibleWork();
}

// The menu's lines, "         1. Page Parameters" and so on.
std::vector<std::string> mainMenuLines() {
  std::vector<std::string> lines;
  lines.reserve(kMainMenuCount);
  for (int number = 1; number <= kMainMenuCount; ++number)
    lines.push_back("         " + std::to_string(number) + ". " + mainMenuItem(number).title);
  return lines;
}

void showMainMenu() {
  const std::vector<std::string> lines = mainMenuLines();
  std::vector<const char*> items;
  items.reserve(lines.size());
  for (const std::string& line : lines) items.push_back(line.c_str());
  showNumberedMenu("    MARDOVIEL: Autoregressive Estimation", items.data(),
                   static_cast<int>(items.size()));
  if (!interruptNoticePending) return;
  interruptNoticePending = false;
  writeLine();
  writeLine("    Interrupted: everything is kept as it was before this choice.");
}

// One round of the main menu: the menu, the choice and the item chosen.
void menuRound(ProgramState& state) {
  int item = 0;
  bool stateSaved = false;
  try {
    showMainMenu();
    const long recordBeforeChoice = recordLength();
    item = readMenuChoice();
    if (item == 0) {
      state.exitRequested = true;
      return;
    }
    if (item < 0) {
      showHelp();
      return;
    }
    stateBeforeItem = state;
    stateSaved = true;
    runItem(item, state, recordBeforeChoice);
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
