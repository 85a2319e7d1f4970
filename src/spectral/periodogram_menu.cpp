#include "spectral/periodogram_menu.h"

#include <cmath>
#include <cstring>

#include "dialogue/figure_show.h"
#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "format/text.h"
#include "graphics/figure.h"
#include "platform/console.h"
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

// The curves of one periodogram figure, which its record refers to. The plot
// descriptor is the periodogram's with yMax raised to a superimposed
// spectrum's; on paper a band-limited spectrum raises it by its fine grid.
struct PeriodogramFigure {
  Superimposed superimposed = Superimposed::nothing;
  std::string title;
  Series periodogram;
  Vector ordinates;
  Series plot;
  Series paperPlot;
  Series spectrum;
  Vector spectrumValues;
  Series fine;
  Vector fineValues;
};

// The spectrum drawn over the periodogram, computed before the window opens.
// False when it exceeds the range of real numbers, or, for a band-limited
// model whose figure is also written to paper, when its fine grid does.
bool superimposedSpectrum(const ProgramState& state, PeriodogramFigure& curves) {
  const ArmaModel& model = state.model;
  switch (curves.superimposed) {
    case Superimposed::generatingSpectrum:
      if (!model.bandLimited) {
        return modelSpectrum(model, state.frame, curves.spectrumValues, curves.spectrum);
      }
      return bandLimitedSpectrum(model, state.frame, curves.spectrumValues, curves.spectrum) &&
             (!state.postScriptOutput || bandLimitedFineFinite(model, state.frame));
    case Superimposed::estimateSpectrum:
      return estimateSpectrum(state.estimate, state.frame, curves.spectrumValues, curves.spectrum);
    case Superimposed::nothing:
      break;
  }
  return true;
}

Series raisedTo(const Series& periodogram, const Series& spectrum) {
  Series plot = periodogram;
  plot.yMax = std::fmax(periodogram.yMax, spectrum.yMax);
  return plot;
}

// The spectrum in thick red under the periodogram: band-limited up to the band
// limit with its marker (on paper from the fine grid, which also sets the paper
// range), or across the frame.
void describeSpectrum(const ProgramState& state, PeriodogramFigure& curves, Figure& figure) {
  curves.plot = raisedTo(curves.periodogram, curves.spectrum);
  if (curves.superimposed != Superimposed::generatingSpectrum || !state.model.bandLimited) {
    addCurve(figure, CurveShape::spectrum, curves.spectrumValues, 0, kThickRedPen);
    return;
  }
  bandLimitedSpectrumFine(state.model, state.frame, curves.fineValues, curves.fine);
  curves.paperPlot = raisedTo(curves.periodogram, curves.fine);
  figure.paperScale = &curves.paperPlot;
  figure.bandLimit = state.model.bandLimit;
  addBandLimitedCurve(figure, curves.spectrumValues, curves.fineValues, curves.fine.length,
                      kThickRedPen);
  addBandLimitMarker(figure);
}

// The whole figure: the axes (the frequency labels right
// after them on paper, after the curves on the screen), the spectrum, the
// periodogram in yellow.
void describePeriodogramFigure(const ProgramState& state, PeriodogramFigure& curves,
                               Figure& figure) {
  figure.scale = &curves.plot;
  figure.title = curves.title;
  curves.plot = curves.periodogram;
  addAxes(figure);
  addFrequencyLabels(figure, FigureMedia::paper);
  if (curves.superimposed != Superimposed::nothing) describeSpectrum(state, curves, figure);
  addCurve(figure, CurveShape::periodogram, curves.ordinates, curves.periodogram.length,
           kYellowPen);
  addFrequencyLabels(figure, FigureMedia::screen);
}

}  // namespace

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
  PeriodogramFigure curves;
  std::string refusal;
  if (!drawablePeriodogram(state, curves.periodogram, curves.ordinates, refusal)) {
    refuseFigure(refusal);
    return;
  }
  if (state.empiricalData) curves.title = kEmpiricalTitle;
  if (state.syntheticData) curves.title = kSyntheticTitle;
  curves.superimposed = superimposedFor(periodogramChoice(state, curves.title));
  if (!superimposedSpectrum(state, curves)) {
    refuseFigureOnClearedScreen(kSpectrumOverflow);
    return;
  }

  Figure figure;
  describePeriodogramFigure(state, curves, figure);
  showFigure(figure, state);
}
