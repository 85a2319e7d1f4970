/*
 * Builds the description of a figure by appending layers to its list; nothing is drawn here. Each
 * layer starts from its defaults, so a function sets only the fields its kind needs, and the order
 * of the calls becomes the order of drawing.
 */
#include "graphics/figure.h"

namespace {

void addLayer(Figure& figure, const FigureLayer& layer) { figure.layers.push_back(layer); }

void addPlain(Figure& figure, LayerKind kind, FigureMedia media) {
  FigureLayer layer;
  layer.kind = kind;
  layer.media = media;
  addLayer(figure, layer);
}

}  // namespace

void addAxes(Figure& figure, FigureMedia media) { addPlain(figure, LayerKind::axes, media); }

void addFrequencyLabels(Figure& figure, FigureMedia media) {
  addPlain(figure, LayerKind::frequencyLabels, media);
}

void addBandLimitMarker(Figure& figure, FigureMedia media) {
  addPlain(figure, LayerKind::bandLimitMarker, media);
}

void addPaperInk(Figure& figure, PaperInk ink) {
  FigureLayer layer;
  layer.kind = LayerKind::paperInk;
  layer.media = FigureMedia::paper;
  layer.ink = ink;
  addLayer(figure, layer);
}

void addCurve(Figure& figure, CurveShape shape, const Vector& values, int16_t count, ScreenPen pen,
              FigureMedia media) {
  FigureLayer layer;
  layer.media = media;
  layer.shape = shape;
  // Only the address is kept, so the vector must outlive the figure and a temporary must not be
  // passed.
  layer.values = &values;
  layer.count = count;
  layer.pen = pen;
  addLayer(figure, layer);
}

void addBandLimitedCurve(Figure& figure, const Vector& values, const Vector& fineValues,
                         int16_t steps, ScreenPen pen, FigureMedia media) {
  FigureLayer layer;
  layer.media = media;
  layer.shape = CurveShape::bandLimited;
  layer.values = &values;
  layer.paperValues = &fineValues;
  layer.count = steps;
  layer.pen = pen;
  addLayer(figure, layer);
}

Series curveDescriptor(const Series& scale, int16_t count) {
  // Works on a copy, so the caller's scale keeps its own length.
  Series descriptor = scale;
  descriptor.length = count;
  return descriptor;
}

void describeSeriesFigure(Figure& figure, Series& series, const Vector& values,
                          const std::string& title) {
  figure.axes = FigureAxes::series;
  figure.scale = &series;
  figure.title = title;
  addAxes(figure);
  // The length is copied now, so a later change to it does not reach this layer. Layers already in
  // the figure stay and come before these two.
  addCurve(figure, CurveShape::series, values, series.length, kYellowPen);
}
