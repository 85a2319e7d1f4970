/*
 * Prepares the program state for drawing without a screen and checks the figures that result, both
 * as canvas pixels and as PostScript text. The parsers find a curve in the file by the literal
 * PostScript around it, so a change in how figures are written must be matched here. The peak
 * check ties the two together: the same peak must show in the pixels and in the numbers of the
 * file.
 */
#include "support/figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/screen_canvas.h"
#include "support/pixels.h"
#include "support/scripted_console.h"

void useOffscreenFigures(ProgramState& state) {
  setGraphicsOffscreen(true);
  state.pageParametersPending = false;
  state.frame.x1 = -170;
  state.frame.x2 = 170;
  state.frame.y1 = -116;
  state.frame.y2 = 116;
}

void usePaperFrame(ProgramState& state, int width, int height) {
  state.page.x2 = static_cast<int16_t>(width);
  state.page.y2 = static_cast<int16_t>(height);
}

bool ghostscriptPresent() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

void expectGhostscriptRenders(const std::string& path) {
  // GTEST_SKIP returns from this helper only; the calling test runs on after it, though it is
  // reported as skipped.
  if (!ghostscriptPresent()) GTEST_SKIP() << "Ghostscript (gs) is not installed: " << path;
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + path + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "Ghostscript fails on " << path;
}

// Works backwards from the repeat: the start of its line ends the pairs, and the nearest moveto
// before it begins them. PostScript pops the last pair first, so the path runs against the written
// order and its starting point is the curve's last. "1 2 moveto", "3 4", "5 6", "2 {lineto}
// repeat" on four lines give (3, 4), (5, 6), (1, 2).
std::vector<std::pair<double, double>> pairPathPoints(const std::string& file) {
  std::vector<std::pair<double, double>> points;
  const std::size_t repeat = file.find(" {lineto} repeat");
  if (repeat == std::string::npos) return points;
  const std::size_t countLine = file.rfind('\n', repeat) + 1;
  const std::size_t moveto = file.rfind(" moveto\n", countLine);
  if (moveto == std::string::npos) return points;
  const std::size_t movetoLine = file.rfind('\n', moveto) + 1;
  std::pair<double, double> start;
  std::istringstream(file.substr(movetoLine, moveto - movetoLine)) >> start.first >> start.second;
  std::istringstream pairs(file.substr(moveto + 8, countLine - moveto - 8));
  for (std::pair<double, double> p; pairs >> p.first >> p.second;) points.push_back(p);
  points.push_back(start);
  return points;
}

std::vector<double> spectrumCurveHeights(const std::string& file, int width) {
  const std::string head = "/abscissa " + std::to_string(width) + " def\n";
  const std::size_t start = file.find(head);
  if (start == std::string::npos) return {};
  // The file gives the height at the right end first, in the moveto, and then those of points 0 to
  // width - 1, so the first one read goes into the last element.
  std::vector<double> heights(static_cast<std::size_t>(width) + 1);
  std::istringstream in(file.substr(start + head.size()));
  double x = 0.0;
  std::string moveto;
  in >> x >> heights.back() >> moveto;
  for (int j = 0; j < width; ++j) in >> heights[static_cast<std::size_t>(j)];
  return heights;
}

std::size_t highestPathPoint(const std::vector<std::pair<double, double>>& points) {
  return static_cast<std::size_t>(
      std::max_element(points.begin(), points.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; }) -
      points.begin());
}

void expectPeaksInOneColumn(const std::string& path, int x1, int y1, int y2, int width, int h,
                            int j0, int column) {
  const PixelBox yellow = highestRowOfColour(kColourYellow, x1 + 6, x1 + width - 1, y1 + 1, y2 - 1);
  EXPECT_EQ(yellow.left, x1 + column);
  EXPECT_EQ(yellow.right, x1 + column);
  // The top of the red curve may be flat over several pixels, so its row need only span the
  // column, while the yellow peak must fill exactly one.
  const PixelBox red = highestRowOfColour(kColourRed, x1, x1 + width, y1, y2);
  EXPECT_LE(red.left, x1 + column);
  EXPECT_GE(red.right, x1 + column);

  const std::string file = readWholeFile(path);
  const std::vector<std::pair<double, double>> points = pairPathPoints(file);
  // A fatal check, because the loop below indexes points[0..h].
  ASSERT_EQ(points.size(), static_cast<std::size_t>(h) + 1);
  for (int j = 0; j <= h; ++j) {
    EXPECT_NEAR(points[static_cast<std::size_t>(j)].first, j * static_cast<double>(width) / h,
                0.005)
        << "I[" << j << "]";
  }
  EXPECT_EQ(highestPathPoint(points), static_cast<std::size_t>(j0));
  const std::vector<double> spectrum = spectrumCurveHeights(file, width);
  ASSERT_EQ(spectrum.size(), static_cast<std::size_t>(width) + 1);
  EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(), column);
}
