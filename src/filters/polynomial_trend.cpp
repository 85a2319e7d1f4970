#include "filters/polynomial_trend.h"

#include "filters/filter_figures.h"
#include "graphics/figure_window.h"
#include "graphics/page_dialogue.h"
#include "graphics/plots.h"
#include "graphics/postscript.h"
#include "menus/dialogue.h"
#include "menus/text.h"
#include "platform/console.h"

namespace {

// The figures of the trend carry no title; the one blank keeps it empty.
const char kBlankTitle[] = " ";
const char kTitle[] = "     FIT A POLYNOMIAL TREND";

// Asks for the degree until it is smaller than the number of values n.
int16_t readDegree(int16_t n) {
  clearScreen();
  writeLine();
  writeLine(kTitle);
  writeLine();
  writeLine();
  writeLine("    What is the degree of the polynomial?");
  for (;;) {
    int16_t d = readIntegerInRange(0, kMaxTrendDegree);
    if (d < n) return d;
    reportFault("    The degree must be less than the number of data points, " + formatInteger(n) +
                "! (Try again).");
  }
}

}  // namespace

void orthogonalPolynomialFit(const Vector& x, const Vector& y, int16_t n, int16_t d, Vector& f) {
  if (n < 1) return;
  if (d >= n) d = static_cast<int16_t>(n - 1);
  Vector p;  // the current orthogonal polynomial at each abscissa
  Vector q;  // the previous one
  double sumY = 0.0;
  double sumX = 0.0;
  for (int t = 0; t < n; ++t) {
    sumY += y[t];
    sumX += x[t];
  }
  const double c0 = sumY / n;
  const double alpha1 = sumX / n;
  for (int t = 0; t < n; ++t) {
    q[t] = 1.0;
    p[t] = x[t] - alpha1;
    f[t] = c0;
  }
  // S of the previous polynomial; that of P0 = 1 is n.
  double previousS = n;
  for (int k = 1; k <= d; ++k) {
    double s = 0.0;
    double sumPY = 0.0;
    double sumXPP = 0.0;
    for (int t = 0; t < n; ++t) {
      s += p[t] * p[t];
      sumPY += p[t] * y[t];
      sumXPP += x[t] * p[t] * p[t];
    }
    // With distinct abscissae and k < n, P_k does not vanish at all of them: s > 0.
    const double c = sumPY / s;
    const double alpha = sumXPP / s;
    const double beta = s / previousS;
    previousS = s;
    for (int t = 0; t < n; ++t) {
      f[t] += c * p[t];
      const double next = (x[t] - alpha) * p[t] - beta * q[t];
      q[t] = p[t];
      p[t] = next;
    }
  }
}

void trendAndResiduals(int16_t d, const Series& series, Series& trendSeries, Series& residualSeries,
                       const Vector& data, Vector& trendData, Vector& residualData) {
  const int16_t n = series.length;
  if (n < 1) return;
  Vector x;
  for (int t = 0; t < n; ++t) x[t] = t;
  orthogonalPolynomialFit(x, data, n, d, trendData);
  for (int t = 0; t < n; ++t) residualData[t] = data[t] - trendData[t];
  residualSeries = series;
  describeValues(residualSeries, residualData);
  trendSeries = series;
  trendSeries.mean = summarizeValues(trendData, n).mean;
}

void fitPolynomialTrend(ProgramState& state) {
  ensurePageParameters(state, true);
  if (!obtainSeriesToFilter(state, "     There are no data to fit a trend to.")) return;
  const int16_t d = readDegree(state.series.length);

  openSeriesFigure(state, state.series, state.data);
  // After the axes, so that the trend's descriptor carries the data's plot range.
  trendAndResiduals(d, state.series, state.trendSeries, state.residualSeries, state.data,
                    state.trendData, state.residualData);
  seriesCurve(state.trendSeries, state.frame, state.trendData);
  continueCaption();
  closeFigureWindow();
  if (state.postScriptOutput) {
    writeTwoSeriesFigureFile(state, state.series, state.data, state.trendData, kBlankTitle);
  }

  showResidualFigure(state);

  clearScreen();
  writeLine();
  writeLine(kTitle);
  writeLine();
  if (askYesNo("    Do you wish to replace the data series by the residual series")) {
    state.data = state.residualData;
    state.series = state.residualSeries;
    describeSeries(state.series, state.data);
  }
}
