/*
 * Walks the figure's layers once, passing over those meant for paper alone, and hands each of the
 * rest to the matching axes or plot routine. The pen is canvas state that persists between calls,
 * so it is set before each drawing. An axes layer has to come before the curves in the list, since
 * they read the range it stores through figure.scale.
 */
#include "graphics/screen_figure.h"

#include "graphics/axes.h"
#include "graphics/figure_window.h"
#include "graphics/plots.h"
#include "platform/screen_canvas.h"

namespace {

void usePen(ScreenPen pen) {
  setColour(pen.colour);
  setLineStyle(0, 0, pen.thickness);
}

void drawScreenCurve(const Figure& figure, const FigureLayer& layer, const PlotFrame& frame) {
  const Series& scale = *figure.scale;
  usePen(layer.pen);
  switch (layer.shape) {
    case CurveShape::series:
      seriesCurve(curveDescriptor(scale, layer.count), frame, *layer.values);
      break;
    case CurveShape::periodogram:
      periodogramCurve(curveDescriptor(scale, layer.count), frame, *layer.values);
      break;
    // Both spectrum shapes take the scale as it is; the two above need a descriptor built with the
    // layer's own count.
    case CurveShape::spectrum:
      spectrumCurve(scale, frame, *layer.values);
      break;
    case CurveShape::bandLimited:
      bandLimitedCurve(figure.bandLimit, scale, frame, *layer.values);
      break;
  }
}

}  // namespace

void drawScreenFigure(Figure& figure, PlotFrame& frame, bool& centringPending) {
  openFigureWindow(frame, centringPending);
  for (int i = 0; i < figure.layerCount; ++i) {
    const FigureLayer& layer = figure.layers[i];
    if (layer.media == FigureMedia::paper) continue;
    if (layer.kind != LayerKind::curve) usePen(kYellowPen);
    switch (layer.kind) {
      case LayerKind::axes:
        if (figure.axes == FigureAxes::series) {
          seriesAxes(*figure.scale, frame);
        } else {
          spectrumAxes(*figure.scale, frame);
        }
        break;
      case LayerKind::frequencyLabels:
        frequencyLabels(frame);
        break;
      case LayerKind::bandLimitMarker:
        bandLimitMarker(frame, figure.bandLimit);
        break;
      case LayerKind::curve:
        drawScreenCurve(figure, layer, frame);
        break;
      case LayerKind::paperInk:
        break;
    }
  }
  // The last layer may have left a curve's pen selected.
  usePen(kYellowPen);
  if (figure.titleUnderFrame) titleCaption(figure.title, frame);
}
