#include "spectral/periodogram_menu.h"

#include <cmath>
#include <cstring>

#include "graphics/axes.h"
#include "graphics/figure_window.h"
#include "graphics/plots.h"
#include "graphics/postscript.h"
#include "menus/dialogue.h"
#include "menus/page_dialogue.h"
#include "menus/text.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "series/get_data_menu.h"
#include "spectral/fft.h"
#include "spectral/parametric_spectrum.h"
#include "spectral/periodogram.h"

namespace {

// ---- Screen texts -------------------------------------------------------------

const char kMenuTitle[] = "    PLOT THE PERIODOGRAM";
const char kEmpiricalTitle[] = "The peridodogram of an empirical data sequence";
const char kSyntheticTitle[] = "The periodogram of the pseudo random data";
const char kGeneratingPhrase[] = " superimposed on the spectrum of the process generating the data";

const char* const kOptionData[] = {"        (d)  Plot the periodogram of the data"};
const char* const kOptionEstimate[] = {
    "        (e)  Plot the periodogram of the data and the parametric",
    "             spectrum of the model estimated from the data"};
const char* const kOptionGenerating[] = {
    "        (g)  Plot the periodogram of the data and the parametric",
    "             spectrum of the process generating the data "};

struct OptionBlock {
  const char* const* lines;
  int lineCount;
};

constexpr OptionBlock kBlockData{kOptionData, 1};
constexpr OptionBlock kBlockEstimate{kOptionEstimate, 2};
constexpr OptionBlock kBlockGenerating{kOptionGenerating, 2};

constexpr int kMaxOptions = 3;

// One choice screen: its option blocks in order, the prompt, the characters it
// accepts and the phrase an accepted e or E appends to the title.
struct ChoiceScreen {
  OptionBlock options[kMaxOptions];
  int optionCount;
  const char* prompt;
  const char* accepted;
  const char* estimatePhrase;
};

const ChoiceScreen kEmpiricalWithEstimate{
    {kBlockData, kBlockEstimate},
    2,
    "    Type <d> or <e> and press <RETURN>",
    "DEde",
    " superimposed on the parametric spectrum of an estimated model"};
const ChoiceScreen kSyntheticWithoutEstimate{
    {kBlockData, kBlockGenerating}, 2, "    Type <d>  or <g> and press <RETURN>", "DGdg", ""};
const ChoiceScreen kSyntheticWithEstimate{
    {kBlockData, kBlockGenerating, kBlockEstimate},
    3,
    "    Type <d> or <e> or <g> and press <RETURN>",
    "DEGdeg",
    " superimposed on the parametric spectrum of an estimated model "};

// The screen the flags call for; none for empirical data without an estimate.
const ChoiceScreen* choiceScreenFor(const ProgramState& state) {
  if (state.empiricalData && state.arEstimated) return &kEmpiricalWithEstimate;
  if (state.syntheticData) {
    return state.arEstimated ? &kSyntheticWithEstimate : &kSyntheticWithoutEstimate;
  }
  return nullptr;
}

void showChoiceScreen(const ChoiceScreen& screen) {
  clearScreen();
  writeLine();
  writeLine(kMenuTitle);
  writeLine();
  for (int i = 0; i < screen.optionCount; ++i) {
    const OptionBlock& block = screen.options[i];
    for (int k = 0; k < block.lineCount; ++k) writeLine(block.lines[k]);
    writeLine();
  }
  writeLine(screen.prompt);
}

// ---- The figure ---------------------------------------------------------------

enum class Superimposed : uint8_t { nothing, generatingSpectrum, estimateSpectrum };

Superimposed superimposedFor(char choice) {
  if (choice == 'g' || choice == 'G') return Superimposed::generatingSpectrum;
  if (choice == 'e' || choice == 'E') return Superimposed::estimateSpectrum;
  return Superimposed::nothing;
}

// Everything one periodogram figure holds. The plot descriptor is the
// periodogram's, with yMax raised to a superimposed spectrum's and length set
// to the curve being drawn.
struct PeriodogramFigure {
  Superimposed superimposed = Superimposed::nothing;
  std::string title;
  Series periodogram;
  Vector ordinates;
  Series plot;
  Series spectrum;
  Vector spectrumValues;
};

void raiseToSpectrum(PeriodogramFigure& figure) {
  figure.plot.yMax = std::fmax(figure.periodogram.yMax, figure.spectrum.yMax);
}

void setThickRed() {
  setColour(kColourRed);
  setLineStyle(0, 0, 3);
}

// After the band-limited curve: thin lines first, then the yellow of the marker.
void setThinYellow() {
  setLineStyle(0, 0, 1);
  setColour(kColourYellow);
}

// After an ordinary spectrum curve: yellow first, then thin lines.
void setYellowThin() {
  setColour(kColourYellow);
  setLineStyle(0, 0, 1);
}

// The spectrum drawn over the periodogram, computed before the window opens.
// False when it exceeds the range of real numbers, or, for a band-limited
// model whose figure is also written to paper, when its fine grid does.
bool superimposedSpectrum(const ProgramState& state, PeriodogramFigure& figure) {
  const ArmaModel& model = state.model;
  switch (figure.superimposed) {
    case Superimposed::generatingSpectrum:
      if (!model.bandLimited) {
        return modelSpectrum(model, state.frame, figure.spectrumValues, figure.spectrum);
      }
      return bandLimitedSpectrum(model, state.frame, figure.spectrumValues, figure.spectrum) &&
             (!state.postScriptOutput || bandLimitedFineFinite(model, state.frame));
    case Superimposed::estimateSpectrum:
      return estimateSpectrum(state.estimate, state.frame, figure.spectrumValues, figure.spectrum);
    case Superimposed::nothing:
      break;
  }
  return true;
}

// Axes and the red curve of the generating model's spectrum: band-limited up to
// the band limit with its marker, or the ordinary spectrum across the frame.
void drawGeneratingSpectrum(ProgramState& state, PeriodogramFigure& figure) {
  const ArmaModel& model = state.model;
  raiseToSpectrum(figure);
  spectrumAxes(figure.plot, state.frame);
  setThickRed();
  if (model.bandLimited) {
    bandLimitedCurve(model, figure.plot, state.frame, figure.spectrumValues);
    setThinYellow();
    bandLimitMarker(state.frame, model);
  } else {
    spectrumCurve(figure.plot, state.frame, figure.spectrumValues);
    setYellowThin();
  }
}

void drawEstimateSpectrum(ProgramState& state, PeriodogramFigure& figure) {
  raiseToSpectrum(figure);
  spectrumAxes(figure.plot, state.frame);
  setThickRed();
  figure.plot.length = figure.spectrum.length;
  spectrumCurve(figure.plot, state.frame, figure.spectrumValues);
  setYellowThin();
}

// The screen figure; returns after the user has pressed RETURN.
void drawScreenFigure(ProgramState& state, PeriodogramFigure& figure) {
  clearScreen();
  openFigureWindow(state.frame, state.frameCentringPending);
  figure.plot = figure.periodogram;
  switch (figure.superimposed) {
    case Superimposed::generatingSpectrum:
      drawGeneratingSpectrum(state, figure);
      break;
    case Superimposed::estimateSpectrum:
      drawEstimateSpectrum(state, figure);
      break;
    case Superimposed::nothing:
      spectrumAxes(figure.plot, state.frame);
      break;
  }
  figure.plot.length = figure.periodogram.length;
  setColour(kColourYellow);
  periodogramCurve(figure.plot, state.frame, figure.ordinates);
  frequencyLabels(state.frame);
  endTitledFigure(figure.title, state.frame);
}

// Axes, labels and the curves of the paper figure, after the header. The
// band-limited spectrum is recomputed on the finer paper grid; the ordinary
// spectra are those of the screen.
void writeFigureBody(std::ostream& file, ProgramState& state, PeriodogramFigure& figure) {
  const ArmaModel& model = state.model;
  PageSettings& page = state.page;
  if (figure.superimposed == Superimposed::nothing) {
    writeSpectrumFrame(file, figure.periodogram, page);
  } else if (figure.superimposed == Superimposed::generatingSpectrum && model.bandLimited) {
    bandLimitedSpectrumFine(model, state.frame, figure.spectrumValues, figure.spectrum);
    raiseToSpectrum(figure);
    writeSpectrumFrame(file, figure.plot, page);
    figure.plot.length = figure.spectrum.length;
    writeBandLimitedCurve(file, model, figure.plot, figure.spectrumValues, page);
    writeBandLimitMarker(file, page, model);
  } else {
    raiseToSpectrum(figure);
    writeSpectrumFrame(file, figure.plot, page);
    figure.plot.length = figure.spectrum.length;
    writeSpectrumCurve(file, figure.plot, page, figure.spectrumValues);
  }
  figure.plot.length = figure.periodogram.length;
  writePeriodogramCurve(file, figure.plot, page, figure.ordinates);
}

// Asks for the file name; an empty name writes nothing. A file that cannot be
// created or written is reported by the figure-file writer, and the figure
// number then stays as it was.
void writePaperFigure(ProgramState& state, PeriodogramFigure& figure) {
  FigureFile file;
  if (!beginFigureFile(file, state.page, state.texFormat)) return;
  writeFigureBody(file.stream, state, figure);
  finishFigureFile(file, state.page, figure.title, state.texFormat, state.figureNumber);
}

}  // namespace

void refuseFigure(const std::string& reason) {
  reportFault(reason);
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

void refuseFigureOnClearedScreen(const std::string& reason) {
  clearScreen();
  writeLine();
  refuseFigure(reason);
}

bool drawablePeriodogram(const ProgramState& state, Series& descriptor, Vector& ordinates,
                         std::string& refusal) {
  const int16_t length = state.dataPresent ? state.series.length : int16_t{0};
  if (length < kMinTransformLength) {
    refusal = "     The periodogram needs at least " + formatInteger(kMinTransformLength) +
              " values; the series has " + formatInteger(length) + ".";
    return false;
  }
  periodogram(state.series, state.empiricalData, descriptor, state.data, ordinates);
  if (ordinatesFinite(descriptor, ordinates)) return true;
  refusal = kPeriodogramOverflow;
  return false;
}

char periodogramChoice(const ProgramState& state, std::string& title) {
  const ChoiceScreen* screen = choiceScreenFor(state);
  if (screen == nullptr) return kNoChoice;
  for (;;) {
    showChoiceScreen(*screen);
    const char answer = readCharacter();
    if (answer != '\0' && std::strchr(screen->accepted, answer) != nullptr) {
      if (answer == 'e' || answer == 'E') title += screen->estimatePhrase;
      if (answer == 'g' || answer == 'G') title += kGeneratingPhrase;
      return answer;
    }
    beep(3);
  }
}

void periodogramMenu(ProgramState& state) {
  ensurePageParameters(state, true);
  if (!state.dataPresent) {
    getDataMenu(state);
    if (!state.dataPresent) return;
  }
  // A series without a drawable periodogram is refused before anything is shown.
  PeriodogramFigure figure;
  std::string refusal;
  if (!drawablePeriodogram(state, figure.periodogram, figure.ordinates, refusal)) {
    refuseFigure(refusal);
    return;
  }
  if (state.empiricalData) figure.title = kEmpiricalTitle;
  if (state.syntheticData) figure.title = kSyntheticTitle;
  figure.superimposed = superimposedFor(periodogramChoice(state, figure.title));
  if (!superimposedSpectrum(state, figure)) {
    refuseFigureOnClearedScreen(kSpectrumOverflow);
    return;
  }

  drawScreenFigure(state, figure);
  if (state.postScriptOutput) writePaperFigure(state, figure);
}
