#pragma once
// ProgramState: everything the program knows between two menu choices. It
// exists once, from start-up to exit; every handler receives it by reference.

#include <cstdint>
#include <string>

#include "numeric/vector.h"
#include "records/arma_model.h"
#include "records/plot_frame.h"
#include "records/series.h"

constexpr int32_t kStartSeed = 365;
constexpr int32_t kStartSavedSeed = 377;

struct ProgramState {
  PlotFrame frame;    // figure frame on the screen, pixels
  PageSettings page;  // figure frame on paper, points
  bool postScriptOutput = false;
  bool texFormat = false;
  // The console has said that PDF, SVG and PNG files hold the plain figure
  // whatever texFormat says; it says so once in a run.
  bool plainFigureNoted = false;
  bool pageParametersPending = true;

  Series series;  // the current data series
  Vector data;
  Series trendSeries;
  Vector trendData;
  Series residualSeries;
  Vector residualData;
  std::string seriesName;

  bool dataPresent = false;
  bool empiricalData = false;
  bool syntheticData = false;
  bool logsTaken = false;

  ArmaModel model;  // the specified model
  bool modelSpecified = false;
  ArmaModel estimate;  // the estimated autoregressive model
  bool arEstimated = false;

  int32_t seed = kStartSeed;
  int32_t savedSeed = kStartSavedSeed;
  int16_t figureNumber = 1;
  bool frameCentringPending = true;
  bool exitRequested = false;
};
