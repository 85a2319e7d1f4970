// Benchmarks of a figure file in each format: the paper drawing of the
// graphical trials' largest figure (the spectrum axes, 20 estimated spectra
// in thin grey and the model's), written as PostScript text and drawn on
// cairo's PDF, SVG and PNG pages, each into /dev/null.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "graphics/paper_cairo.h"
#include "graphics/paper_figure.h"
#include "graphics/postscript.h"
#include "platform/paper_canvas.h"

namespace {

// The drawing in a 12 x 8 cm frame (340 x 226 points).
PaperDrawing trialsDrawing() {
  PaperDrawing drawing;
  PageSettings page;
  page.x2 = 340;
  page.y2 = 226;
  drawing.page = page;
  Series descriptor;
  descriptor.yMax = 2.0;
  descriptor.xMax = 3.14159;
  descriptor.length = 340;
  paperInk(drawing, PaperInk::grey);
  for (int trial = 0; trial < 21; ++trial) {
    if (trial == 20) paperInk(drawing, PaperInk::black);
    Vector values;
    for (int j = 0; j <= 340; ++j) values[j] = 1.0 + std::sin(j / 40.0 + trial) / (1.0 + trial);
    descriptor.yPlotMax = 2.4;
    descriptor.yPlotMin = 0.0;
    paperSpectrumCurve(drawing, descriptor, page, values);
  }
  paperSpectrumAxes(drawing, descriptor, page);
  paperFrequencyLabels(drawing, page);
  return drawing;
}

void BM_TrialFigurePostScript(benchmark::State& bench) {
  const PaperDrawing drawing = trialsDrawing();
  for (auto _ : bench) {
    std::ostringstream text;
    writePaperDrawing(text, drawing);
    benchmark::DoNotOptimize(text.str().size());
  }
}
BENCHMARK(BM_TrialFigurePostScript)->Unit(benchmark::kMillisecond);

void BM_TrialFigureDrawn(benchmark::State& bench) {
  const PaperDrawing drawing = trialsDrawing();
  const PaperFormat format = static_cast<PaperFormat>(bench.range(0));
  bench.SetLabel(paperFormatTitle(format));
  std::ofstream null("/dev/null", std::ios::binary);
  for (auto _ : bench) benchmark::DoNotOptimize(drawPaperFile(null, format, drawing, "Figure 1."));
}
BENCHMARK(BM_TrialFigureDrawn)
    ->Arg(static_cast<int>(PaperFormat::pdf))
    ->Arg(static_cast<int>(PaperFormat::svg))
    ->Arg(static_cast<int>(PaperFormat::png))
    ->Unit(benchmark::kMillisecond);

}  // namespace
