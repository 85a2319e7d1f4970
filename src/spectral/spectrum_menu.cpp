#include "spectral/spectrum_menu.h"

#include <cstddef>
#include <string>

#include "graphics/figure_window.h"
#include "graphics/plots.h"
#include "graphics/postscript.h"
#include "menus/dialogue.h"
#include "menus/page_dialogue.h"
#include "menus/text.h"
#include "model/model_dialogue.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "spectral/fft.h"
#include "spectral/parametric_spectrum.h"
#include "spectral/periodogram.h"
#include "spectral/periodogram_menu.h"

namespace {

const char kScreenTitle[] = "    PLOT THE SPECTRUM";

// The introduction of each situation and the blanks before its "<RETURN>".
const char* const kSpecifiedModelText[] = {
    "    You have specified an ARMA model that may be used to generate",
    "    pseudo-random data. The spectrum of the  model is displayed.",
};
constexpr int kSpecifiedModelReturn = 57;

const char* const kNoModelText[] = {
    "    You have not specified an ARMA model and you have not estimated",
    "    any parameters. You are asked to specify an ARMA model of which",
    "    the spectral density function will be displayed.",
};
constexpr int kNoModelReturn = 59;

const char* const kEstimateAndModelText[] = {
    "    You  have estimated  an AR model from  pseudo-random  data.",
    "    The parametric spectrum of the estimated model is displayed",
    "    together with that of the process generating the data.",
};
constexpr int kEstimateAndModelReturn = 55;

const char* const kEstimateAndDataText[] = {
    "    You have  estimated an AR model from empirical data. The",
    "    parametric spectrum of the estimated  model is displayed",
    "    together with the periodogram of the data.",
};
constexpr int kEstimateAndDataReturn = 52;

const char kSpecifiedModelTitle[] = "The parametric spectrum of a model specified by the user";
const char kEstimateAndModelTitle[] =
    "The specta of the estimated model (in red) and of the process generating the data";
const char kEstimateAndDataTitle[] =
    "The spectum of the estimated model and the periododogram of the empirical data.";

constexpr int kThickLine = 3;
constexpr int kNormalLine = 1;

template <std::size_t N>
void introduction(const char* const (&lines)[N], int returnWidth) {
  clearScreen();
  writeLine();
  writeLine(kScreenTitle);
  writeLine();
  for (const char* line : lines) writeLine(line);
  writeLine();
  waitForReturn(returnWidth);
}

// With PostScript output on, asks for the figure file; when one is created,
// writes its header, the axes of the descriptor and the frequency labels.
// False when no file is written.
bool beginSpectrumFile(ProgramState& state, FigureFile& figure, Series& descriptor) {
  if (!state.postScriptOutput || !beginFigureFile(figure, state.page, state.texFormat)) {
    return false;
  }
  writeSpectrumFrame(figure.stream, descriptor, state.page);
  return true;
}

// The screen spectrum of the specified model, ordinary or band-limited. False
// when it exceeds the range of real numbers, or, for a band-limited model whose
// figure is also written to paper, when its fine grid does.
bool specifiedModelSpectrum(const ProgramState& state, Vector& values, Series& descriptor) {
  if (!state.model.bandLimited) return modelSpectrum(state.model, state.frame, values, descriptor);
  return bandLimitedSpectrum(state.model, state.frame, values, descriptor) &&
         (!state.postScriptOutput || bandLimitedFineFinite(state.model, state.frame));
}

void drawSpecifiedModelCurve(const ProgramState& state, const Series& descriptor,
                             const Vector& values) {
  if (state.model.bandLimited) {
    bandLimitedCurve(state.model, descriptor, state.frame, values);
  } else {
    spectrumCurve(descriptor, state.frame, values);
  }
}

// The paper curve of the specified model. A band-limited model is recomputed
// on the fine grid into values, its length written to descriptor; the plot
// range the axes wrote into descriptor stays.
void writeSpecifiedModelCurve(std::ostream& file, const ProgramState& state, Series& descriptor,
                              Vector& values) {
  if (state.model.bandLimited) {
    bandLimitedSpectrumFine(state.model, state.frame, values, descriptor);
    writeBandLimitedCurve(file, state.model, descriptor, values, state.page);
  } else {
    writeSpectrumCurve(file, descriptor, state.page, values);
  }
}

// The spectrum of the specified model alone.
void specifiedModelFigure(ProgramState& state) {
  Vector spectrum;
  Series descriptor;
  if (!specifiedModelSpectrum(state, spectrum, descriptor)) {
    refuseFigureOnClearedScreen(kSpectrumOverflow);
    return;
  }
  openSpectrumFigure(descriptor, state.frame, state.frameCentringPending);
  drawSpecifiedModelCurve(state, descriptor, spectrum);
  endTitledFigure(kSpecifiedModelTitle, state.frame);
  FigureFile figure;
  if (!beginSpectrumFile(state, figure, descriptor)) return;
  writeSpecifiedModelCurve(figure.stream, state, descriptor, spectrum);
  finishFigureFile(figure, state.page, kSpecifiedModelTitle, state.texFormat, state.figureNumber);
}

// The estimated spectrum (red) over the spectrum of the generating model, on
// the vertical range of the larger of the two.
void estimateAndModelFigure(ProgramState& state) {
  Vector estimated;
  Series estimatedDescriptor;
  Vector generating;
  Series generatingDescriptor;
  if (!estimateSpectrum(state.estimate, state.frame, estimated, estimatedDescriptor) ||
      !specifiedModelSpectrum(state, generating, generatingDescriptor)) {
    refuseFigureOnClearedScreen(kSpectrumOverflow);
    return;
  }
  Series plot = generatingDescriptor.yMax > estimatedDescriptor.yMax ? generatingDescriptor
                                                                     : estimatedDescriptor;
  openSpectrumFigure(plot, state.frame, state.frameCentringPending);
  drawSpecifiedModelCurve(state, plot, generating);
  setColour(kColourRed);
  spectrumCurve(plot, state.frame, estimated);
  setColour(kColourYellow);
  endTitledFigure(kEstimateAndModelTitle, state.frame);
  FigureFile figure;
  if (!beginSpectrumFile(state, figure, plot)) return;
  writeSpecifiedModelCurve(figure.stream, state, plot, generating);
  writeSpectrumCurve(figure.stream, plot, state.page, estimated);
  finishFigureFile(figure, state.page, kEstimateAndModelTitle, state.texFormat, state.figureNumber);
}

// A series without a drawable periodogram is refused on a cleared screen.
bool periodogramPossible(const ProgramState& state, Series& descriptor, Vector& ordinates) {
  std::string refusal;
  if (drawablePeriodogram(state, descriptor, ordinates, refusal)) return true;
  refuseFigureOnClearedScreen(refusal);
  return false;
}

// The estimated spectrum (red, thick) over the periodogram of the data, both
// on the vertical range of the larger maximum.
void estimateAndDataFigure(ProgramState& state, Series& periodogramDescriptor,
                           const Vector& ordinates) {
  Vector estimated;
  Series estimatedDescriptor;
  if (!estimateSpectrum(state.estimate, state.frame, estimated, estimatedDescriptor)) {
    refuseFigureOnClearedScreen(kSpectrumOverflow);
    return;
  }
  const double largest = periodogramDescriptor.yMax > estimatedDescriptor.yMax
                             ? periodogramDescriptor.yMax
                             : estimatedDescriptor.yMax;
  periodogramDescriptor.yMax = largest;
  estimatedDescriptor.yMax = largest;
  openSpectrumFigure(periodogramDescriptor, state.frame, state.frameCentringPending);
  estimatedDescriptor.yPlotMax = periodogramDescriptor.yPlotMax;
  estimatedDescriptor.yPlotMin = 0.0;
  periodogramCurve(periodogramDescriptor, state.frame, ordinates);
  setColour(kColourRed);
  setLineStyle(0, 0, kThickLine);
  spectrumCurve(estimatedDescriptor, state.frame, estimated);
  setColour(kColourYellow);
  setLineStyle(0, 0, kNormalLine);
  endTitledFigure(kEstimateAndDataTitle, state.frame);
  FigureFile figure;
  if (!beginSpectrumFile(state, figure, periodogramDescriptor)) return;
  writePeriodogramCurve(figure.stream, periodogramDescriptor, state.page, ordinates);
  writeSpectrumCurve(figure.stream, periodogramDescriptor, state.page, estimated);
  finishFigureFile(figure, state.page, kEstimateAndDataTitle, state.texFormat, state.figureNumber);
}

}  // namespace

void spectrumMenu(ProgramState& state) {
  ensurePageParameters(state, true);
  const bool specified = state.modelSpecified;
  const bool estimated = state.arEstimated;
  if (specified && estimated) {
    introduction(kEstimateAndModelText, kEstimateAndModelReturn);
    estimateAndModelFigure(state);
  } else if (estimated) {
    Series periodogramDescriptor;
    Vector ordinates;
    if (!periodogramPossible(state, periodogramDescriptor, ordinates)) return;
    introduction(kEstimateAndDataText, kEstimateAndDataReturn);
    estimateAndDataFigure(state, periodogramDescriptor, ordinates);
  } else {
    if (specified) {
      introduction(kSpecifiedModelText, kSpecifiedModelReturn);
    } else {
      introduction(kNoModelText, kNoModelReturn);
      specifyModel(state);
      state.model.varEpsilon = 1.0;
      state.modelSpecified = true;
    }
    specifiedModelFigure(state);
  }
}
