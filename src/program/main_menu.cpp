#include "program/main_menu.h"

#include "filters/filter_menu.h"
#include "menus/dialogue.h"
#include "menus/page_dialogue.h"
#include "model/model_dialogue.h"
#include "montecarlo/graphical_trials.h"
#include "montecarlo/numerical_trials.h"
#include "platform/console.h"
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

}  // namespace

void showBanner() {
  setBackground(kBlue);
  clearScreen();
  for (const char* line : kBanner) writeLine(line);
  waitForReturn(66);
}

void runMainMenu(ProgramState& state) {
  while (!state.exitRequested) {
    showNumberedMenu("    MARDOVIEL: Autoregressive Estimation", kMenuItems);
    dispatch(readIntegerInRange(1, 10), state);
  }
}

void runProgram(ProgramState& state) {
  showBanner();
  runMainMenu(state);
  leaveProgram(0);
}
