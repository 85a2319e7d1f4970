// The figure record and its two walks: each renderer draws only the layers of
// its medium, in the order of the list; the paper walk scales by the paper's
// own descriptor where the figure has one and draws a band-limited curve from
// its fine grid; a full record takes no more layers.
#include <gtest/gtest.h>

#include <vector>

#include "dialogue/program_state.h"
#include "graphics/figure.h"
#include "graphics/figure_layout.h"
#include "graphics/figure_window.h"
#include "graphics/paper_figure.h"
#include "graphics/screen_figure.h"
#include "numeric/rounding.h"
#include "platform/screen_canvas.h"
#include "support/figures.h"
#include "support/pixels.h"

namespace {

PageSettings pageOf(int width, int height) {
  PageSettings page;
  page.x2 = static_cast<int16_t>(width);
  page.y2 = static_cast<int16_t>(height);
  return page;
}

Series spectrumOf(double yMax) {
  Series descriptor;
  descriptor.yMax = yMax;
  descriptor.xMax = 3.14159;
  return descriptor;
}

Vector constant(double value) {
  Vector v;
  for (int j = 0; j <= kDataMaxIndex; ++j) v[j] = value;
  return v;
}

// A figure scaled by scale, with the plot range 0..yPlotMax that the screen's
// axes wrote into it (0: none yet).
Figure figureScaledBy(Series& scale, double yPlotMax) {
  scale.yPlotMax = yPlotMax;
  Figure figure;
  figure.scale = &scale;
  return figure;
}

// The paper drawing of the figure in a page of width x height points.
PaperDrawing paperOf(Figure& figure, int width, int height) {
  PageSettings page = pageOf(width, height);
  PaperDrawing drawing;
  drawPaperFigure(figure, layoutFigure(figure, page, page), drawing);
  return drawing;
}

std::vector<PaperOperation> operationsOf(const PaperDrawing& drawing) {
  std::vector<PaperOperation> operations;
  for (const PaperStep& step : drawing.steps) operations.push_back(step.operation);
  return operations;
}

std::size_t firstOf(const std::vector<PaperOperation>& operations, PaperOperation operation) {
  for (std::size_t i = 0; i < operations.size(); ++i)
    if (operations[i] == operation) return i;
  return operations.size();
}

TEST(PaperWalkTest, DrawsThePaperLayersInTheOrderOfTheList) {
  Series scale = spectrumOf(1.0);
  const Vector values = constant(0.5);
  Figure figure = figureScaledBy(scale, 1.2);
  figure.bandLimit = 45;
  addAxes(figure, FigureMedia::screen);
  addFrequencyLabels(figure, FigureMedia::screen);
  addCurve(figure, CurveShape::spectrum, values, 0, kRedPen);
  addBandLimitMarker(figure, FigureMedia::paper);
  addAxes(figure, FigureMedia::paper);
  const PaperDrawing drawing = paperOf(figure, 340, 226);

  const std::vector<PaperOperation> operations = operationsOf(drawing);
  ASSERT_FALSE(operations.empty());
  // The screen's axes and labels are not drawn: the curve comes first, then
  // the marker, then the paper's axes; no frequency label anywhere.
  EXPECT_EQ(operations.front(), PaperOperation::columnPath);
  EXPECT_LT(firstOf(operations, PaperOperation::lineWidth),
            firstOf(operations, PaperOperation::symbolFont));
  EXPECT_EQ(firstOf(operations, PaperOperation::xMark), operations.size());
  EXPECT_EQ(drawing.page.x2, 340);
  EXPECT_EQ(drawing.page.y2, 226);
}

TEST(PaperWalkTest, ThePaperScaleSetsThePaperRangeAndLeavesTheScreensAlone) {
  Series screenScale = spectrumOf(1.0);
  screenScale.yPlotMax = 1.2;  // as the screen's axes wrote it
  Series paperScale = spectrumOf(2.0);
  const Vector values = constant(1.0);
  Figure figure;
  figure.scale = &screenScale;
  figure.paperScale = &paperScale;
  addAxes(figure);
  addCurve(figure, CurveShape::spectrum, values, 0, kRedPen);
  const PageSettings page = pageOf(340, 240);
  const FigureScale layout = layoutFigure(figure, page, page);
  PaperDrawing drawing;
  drawPaperFigure(figure, layout, drawing);
  EXPECT_DOUBLE_EQ(paperScale.yPlotMax, 0.0);  // the renderer writes into no descriptor
  rememberFigureScale(figure, layout);

  EXPECT_DOUBLE_EQ(paperScale.yPlotMax, 2.4);
  EXPECT_DOUBLE_EQ(screenScale.yPlotMax, 1.2);
  const PaperStep& curve = drawing.steps.back();
  ASSERT_EQ(curve.operation, PaperOperation::columnPath);
  ASSERT_EQ(curve.ys.size(), 341u);
  EXPECT_DOUBLE_EQ(curve.ys[170], 240 * 1.0 / 2.4);
}

// The layout widens a series' index to the range of its previous plot when
// the index lies inside it (the remembered range), the same on both media,
// without touching the series; only rememberFigureScale writes it back, so
// that the next figure of the series starts from it.
TEST(FigureLayoutTest, TheRememberedRangeHoldsOnBothMediaAndIsWrittenBackApart) {
  Series series;
  series.length = 11;
  series.xMin = 10;
  series.xMax = 20;
  series.yMin = 1;
  series.yMax = 2;
  series.xPlotMin = 0;
  series.xPlotMax = 30;
  const Vector values = constant(1.5);
  Figure figure;
  describeSeriesFigure(figure, series, values, "Data");
  const PageSettings page = pageOf(340, 226);
  PlotFrame frame = pageOf(340, 226);
  const FigureScale layout = layoutFigure(figure, frame, page);
  for (const Series* laidOut : {&layout.screenScale, &layout.paperScale}) {
    EXPECT_EQ(laidOut->xMin, 0);
    EXPECT_EQ(laidOut->xMax, 30);
    EXPECT_EQ(laidOut->xPlotMin, 0);
    EXPECT_EQ(laidOut->xPlotMax, 30);
  }
  EXPECT_EQ(layout.page.originX, 0);  // index 0 at the left edge
  PaperDrawing drawing;
  drawPaperFigure(figure, layout, drawing);
  EXPECT_EQ(series.xMin, 10);
  EXPECT_EQ(series.xPlotMax, 30);
  rememberFigureScale(figure, layout);
  EXPECT_EQ(series.xMin, 0);
  EXPECT_EQ(series.xMax, 30);
  EXPECT_EQ(series.yPlotMin, layout.screenScale.yPlotMin);
}

TEST(PaperWalkTest, ABandLimitedCurveIsDrawnFromItsFineGrid) {
  Series scale = spectrumOf(1.0);
  const Vector columns = constant(1.0);
  const Vector fine = constant(0.5);
  Figure figure = figureScaledBy(scale, 2.0);
  figure.bandLimit = 40;
  addBandLimitedCurve(figure, columns, fine, 304, kThickRedPen);
  const PaperDrawing drawing = paperOf(figure, 340, 226);

  ASSERT_EQ(drawing.steps.size(), 1u);
  const PaperStep& curve = drawing.steps[0];
  EXPECT_EQ(curve.numbers, PaperNumbers::fineColumns);
  EXPECT_DOUBLE_EQ(curve.x, 76);  // nint(340 * 40 / 180)
  EXPECT_DOUBLE_EQ(curve.x2, 0.25);
  ASSERT_EQ(curve.ys.size(), 305u);
  EXPECT_DOUBLE_EQ(curve.ys[100], 226 * 0.5 / 2.0);
}

TEST(PaperWalkTest, CurvesInGreyInkEachBeginANewPath) {
  Series scale = spectrumOf(1.0);
  const Vector values = constant(0.5);
  Figure figure = figureScaledBy(scale, 1.2);
  addCurve(figure, CurveShape::spectrum, values, 0, kRedPen);
  addPaperInk(figure, PaperInk::grey);
  addCurve(figure, CurveShape::spectrum, values, 0, kRedPen);
  addPaperInk(figure, PaperInk::black);
  addCurve(figure, CurveShape::spectrum, values, 0, kRedPen);
  const PaperDrawing drawing = paperOf(figure, 340, 226);

  const std::vector<PaperOperation> expected = {
      PaperOperation::columnPath, PaperOperation::lineWidth,  PaperOperation::grey,
      PaperOperation::newPath,    PaperOperation::columnPath, PaperOperation::grey,
      PaperOperation::lineWidth,  PaperOperation::columnPath};
  EXPECT_EQ(operationsOf(drawing), expected);
}

// A record keeps every layer it is given: a figure of many trial curves
// draws each of them on paper, none dropped.
TEST(FigureRecordTest, KeepsAndDrawsEveryLayer) {
  Series scale = spectrumOf(1.0);
  Figure figure = figureScaledBy(scale, 1.2);
  const Vector values = constant(0.5);
  constexpr int kCurves = 100;
  for (int i = 0; i < kCurves; ++i) addCurve(figure, CurveShape::spectrum, values, 0, kRedPen);
  EXPECT_EQ(figure.layers.size(), static_cast<std::size_t>(kCurves));
  const std::vector<PaperOperation> drawn = operationsOf(paperOf(figure, 340, 226));
  EXPECT_EQ(drawn, std::vector<PaperOperation>(kCurves, PaperOperation::columnPath));
}

class ScreenWalkTest : public testing::Test {
 protected:
  void SetUp() override { useOffscreenFigures(state); }
  void TearDown() override { closeGraphics(); }
  ProgramState state;
};

// A red curve drawn only on paper leaves no red on the canvas; drawn on both
// media it does, over the yellow axes of the screen.
TEST_F(ScreenWalkTest, DrawsOnlyTheScreensLayers) {
  Series scale = spectrumOf(1.0);
  const Vector values = constant(0.5);
  for (FigureMedia media : {FigureMedia::paper, FigureMedia::both}) {
    Figure figure;
    figure.scale = &scale;
    addAxes(figure);
    addCurve(figure, CurveShape::spectrum, values, 0, kThickRedPen, media);
    openFigureWindow(state.frame, state.frameCentringPending);
    drawScreenFigure(figure, layoutFigure(figure, state.frame, state.page));
    EXPECT_EQ(countOfColour(kColourRed) > 0, media == FigureMedia::both);
    EXPECT_GT(countOfColour(kColourYellow), 0);
    closeGraphics();
  }
}

}  // namespace
