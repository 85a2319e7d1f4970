/*
 * Walks the layers of a figure in list order, skips those meant for paper alone and hands the
 * others to the axes and plot routines with one common frame. The axes and the curves share one
 * scale, so they agree. Colour and line style persist between calls, so a pen is set before each
 * drawing and never restored.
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

void drawScreenCurve(const Figure& figure, const FigureLayer& layer, const Series& scale,
                     const PlotFrame& frame) {
  usePen(layer.pen);
  switch (layer.shape) {
    // Series and periodogram curves get a descriptor built from the shared scale and the layer's
    // own count; the other two shapes take the scale as it stands.
    case CurveShape::series:
      seriesCurve(curveDescriptor(scale, layer.count), frame, *layer.values);
      break;
    case CurveShape::periodogram:
      periodogramCurve(curveDescriptor(scale, layer.count), frame, *layer.values);
      break;
    case CurveShape::spectrum:
      spectrumCurve(scale, frame, *layer.values);
      break;
    case CurveShape::bandLimited:
      bandLimitedCurve(figure.bandLimit, scale, frame, *layer.values);
      break;
  }
}

}  // namespace

void drawScreenFigure(const Figure& figure, const FigureScale& layout) {
  const PlotFrame& frame = layout.frame;
  const Series& scale = layout.screenScale;
  for (const FigureLayer& layer : figure.layers) {
    if (layer.media == FigureMedia::paper) continue;
    // An earlier curve may have left its own pen set.
    if (layer.kind != LayerKind::curve) usePen(kYellowPen);
    switch (layer.kind) {
      case LayerKind::axes:
        if (figure.axes == FigureAxes::series) {
          seriesAxes(scale, frame);
        } else {
          spectrumAxes(scale, frame);
        }
        break;
      case LayerKind::frequencyLabels:
        frequencyLabels(frame);
        break;
      case LayerKind::bandLimitMarker:
        bandLimitMarker(frame, figure.bandLimit);
        break;
      case LayerKind::curve:
        drawScreenCurve(figure, layer, scale, frame);
        break;
      case LayerKind::paperInk:
        break;
    }
  }
  // The last layer may have been a curve, so the title needs the pen set again.
  usePen(kYellowPen);
  if (figure.titleUnderFrame) titleCaption(figure.title, frame);
}
