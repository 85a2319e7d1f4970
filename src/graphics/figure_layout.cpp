/*
 * Works out the plot ranges and origins a figure is drawn with, first for the screen and then for
 * paper. layoutFigure copies the figure's descriptor and the given frames, so the figure keeps its
 * own values while its layers are walked twice in list order, each axes layer rewriting the copies
 * of its medium. The paper pass comes second because it may start from the descriptor the screen
 * pass left. rememberFigureScale is the separate step that writes the result back through the
 * figure's pointers.
 */
#include "graphics/figure_layout.h"

#include <cmath>
#include <cstdint>

#include "graphics/axes.h"
#include "graphics/axis_rules.h"
#include "graphics/paper_drawing.h"
#include "numeric/rounding.h"

namespace {

// A paper origin field: the nearest integer, held within the 16-bit range
// when the zero point lies far outside the frame.
int16_t originField(double position) {
  // Clamping before rounding keeps the cast to int16_t in range: a position of 40000 becomes
  // 32767, and nan becomes 0 through paperCoordinate.
  double held = std::fmax(-32768.0, std::fmin(32767.0, paperCoordinate(position)));
  return static_cast<int16_t>(nint(held));
}

void writeSpectrumPlotRange(Series& descriptor) {
  const SpectrumRange range = spectrumVerticalRange(descriptor.yMax);
  descriptor.yPlotMax = range.hi;
  descriptor.yPlotMin = 0.0;
  descriptor.xPlotMin = descriptor.xMin;
  descriptor.xPlotMax = descriptor.xMax;
}

void writeSeriesPlotRange(Series& series) {
  const VerticalRange range = seriesVerticalRange(series.yMin, series.yMax);
  series.yPlotMin = range.lo;
  series.yPlotMax = range.hi;
  series.xPlotMin = series.xMin;
  series.xPlotMax = series.xMax;
}

// A layer is left out only when it is marked for the other medium alone, so one meant for both
// passes both tests.
bool onScreen(const FigureLayer& layer) { return layer.media != FigureMedia::paper; }
bool onPaper(const FigureLayer& layer) { return layer.media != FigureMedia::screen; }

}  // namespace

void layOutScreenSeries(Series& series, PlotFrame& frame) {
  applySeriesPlotRange(series);
  const VerticalRange vertical = seriesVerticalRange(series.yMin, series.yMax);
  const HorizontalRange horizontal = seriesHorizontalRange(series.xMin, series.xMax);
  const int height = frame.y2 - frame.y1;
  const int width = frame.x2 - frame.x1;
  // Screen y grows downward, so the zero level is taken off the bottom edge: with y2 = 400 and an
  // offset of 120, originY is 280.
  frame.originY = screenPixel(frame.y2 - screenPixel(zeroLevelOffset(vertical, height)));
  frame.originX = screenPixel(frame.x1 + screenPixel(zeroPositionOffset(horizontal, width)));
}

void layOutScreenSpectrum(Series& descriptor, PlotFrame& frame) {
  writeSpectrumPlotRange(descriptor);
  frame.originX = frame.x1;
  frame.originY = frame.y2;
}

void layOutPaperSeries(Series& series, PageSettings& page) {
  writeSeriesPlotRange(series);
  const VerticalRange vertical = seriesVerticalRange(series.yMin, series.yMax);
  const HorizontalRange horizontal = seriesHorizontalRange(series.xMin, series.xMax);
  page.originY = originField(page.y1 + zeroLevelOffset(vertical, page.y2 - page.y1));
  page.originX = originField(page.x1 + zeroPositionOffset(horizontal, page.x2 - page.x1));
}

void layOutPaperSpectrum(Series& descriptor, PageSettings& page) {
  writeSpectrumPlotRange(descriptor);
  page.originX = page.x1;
  page.originY = page.y1;
}

FigureScale layoutFigure(const Figure& figure, const PlotFrame& frame, const PageSettings& page) {
  FigureScale scale;
  scale.screenScale = *figure.scale;
  scale.frame = frame;
  const bool series = figure.axes == FigureAxes::series;
  for (const FigureLayer& layer : figure.layers) {
    if (!onScreen(layer) || layer.kind != LayerKind::axes) continue;
    if (series) {
      layOutScreenSeries(scale.screenScale, scale.frame);
    } else {
      layOutScreenSpectrum(scale.screenScale, scale.frame);
    }
  }
  scale.paperScale = figure.paperScale != nullptr ? *figure.paperScale : scale.screenScale;
  scale.page = page;
  for (const FigureLayer& layer : figure.layers) {
    if (!onPaper(layer)) continue;
    if (layer.kind == LayerKind::axes) {
      if (series) {
        layOutPaperSeries(scale.paperScale, scale.page);
      } else {
        layOutPaperSpectrum(scale.paperScale, scale.page);
      }
    } else if (layer.kind == LayerKind::paperInk && layer.ink == PaperInk::grey) {
      // The curves read the origin only after the whole list is laid out, so the last layer that
      // sets it wins: grey ink followed by axes leaves the origin of the axes.
      scale.page.originX = scale.page.x1;
      scale.page.originY = scale.page.y1;
    }
  }
  return scale;
}

void rememberFigureScale(const Figure& figure, const FigureScale& scale) {
  *figure.scale = scale.screenScale;
  if (figure.paperScale != nullptr) *figure.paperScale = scale.paperScale;
}
