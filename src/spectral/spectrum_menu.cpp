#include "spectral/spectrum_menu.h"

#include <cstddef>
#include <string>

#include "dialogue/figure_show.h"
#include "dialogue/page_dialogue.h"
#include "dialogue/prompts.h"
#include "format/text.h"
#include "graphics/figure.h"
#include "model/model_dialogue.h"
#include "platform/console.h"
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

// The screen spectrum of the specified model, ordinary or band-limited. False
// when it exceeds the range of real numbers, or, for a band-limited model whose
// figure is also written to paper, when its fine grid does.
bool specifiedModelSpectrum(const ProgramState& state, Vector& values, Series& descriptor) {
  if (!state.model.bandLimited) return modelSpectrum(state.model, state.frame, values, descriptor);
  return bandLimitedSpectrum(state.model, state.frame, values, descriptor) &&
         (!state.postScriptOutput || bandLimitedFineFinite(state.model, state.frame));
}

// The curve of the specified model and, for a band-limited model, its fine
// grid for paper, computed here into fine and fineDescriptor.
struct ModelCurve {
  Vector values;
  Series descriptor;
  Vector fine;
  Series fineDescriptor;
};

// A spectrum figure of the state's model: the axes of plot with the frequency
// labels, then the model's curve in yellow.
void describeModelFigure(const ProgramState& state, ModelCurve& model, Series& plot,
                         const char* title, Figure& figure) {
  figure.scale = &plot;
  figure.title = title;
  addAxes(figure);
  addFrequencyLabels(figure);
  if (!state.model.bandLimited) {
    addCurve(figure, CurveShape::spectrum, model.values, 0, kYellowPen);
    return;
  }
  bandLimitedSpectrumFine(state.model, state.frame, model.fine, model.fineDescriptor);
  figure.bandLimit = state.model.bandLimit;
  addBandLimitedCurve(figure, model.values, model.fine, model.fineDescriptor.length, kYellowPen);
}

// The spectrum of the specified model alone.
void specifiedModelFigure(ProgramState& state) {
  ModelCurve model;
  if (!specifiedModelSpectrum(state, model.values, model.descriptor)) {
    refuseFigureOnClearedScreen(kSpectrumOverflow);
    return;
  }
  Figure figure;
  describeModelFigure(state, model, model.descriptor, kSpecifiedModelTitle, figure);
  showFigure(figure, state);
}

// The estimated spectrum (red) over the spectrum of the generating model, on
// the vertical range of the larger of the two.
void estimateAndModelFigure(ProgramState& state) {
  Vector estimated;
  Series estimatedDescriptor;
  ModelCurve model;
  if (!estimateSpectrum(state.estimate, state.frame, estimated, estimatedDescriptor) ||
      !specifiedModelSpectrum(state, model.values, model.descriptor)) {
    refuseFigureOnClearedScreen(kSpectrumOverflow);
    return;
  }
  Series plot =
      model.descriptor.yMax > estimatedDescriptor.yMax ? model.descriptor : estimatedDescriptor;
  Figure figure;
  describeModelFigure(state, model, plot, kEstimateAndModelTitle, figure);
  addCurve(figure, CurveShape::spectrum, estimated, 0, kRedPen);
  showFigure(figure, state);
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
  if (!(periodogramDescriptor.yMax > estimatedDescriptor.yMax)) {
    periodogramDescriptor.yMax = estimatedDescriptor.yMax;
  }
  Figure figure;
  figure.scale = &periodogramDescriptor;
  figure.title = kEstimateAndDataTitle;
  addAxes(figure);
  addFrequencyLabels(figure);
  addCurve(figure, CurveShape::periodogram, ordinates, periodogramDescriptor.length, kYellowPen);
  addCurve(figure, CurveShape::spectrum, estimated, 0, kThickRedPen);
  showFigure(figure, state);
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
