#pragma once
// Settings shared by the tests that draw figures off-screen and write figure files.

#include <string>
#include <utility>
#include <vector>

#include "dialogue/program_state.h"

// Figures drawn into the off-screen canvas only, in a 12 x 8 cm frame placed
// about (0, 0) (340 x 232 pixels), the page parameters settled.
void useOffscreenFigures(ProgramState& state);
// The paper frame: width x height points.
void usePaperFrame(ProgramState& state, int width, int height);
// True when Ghostscript (gs) can be run.
bool ghostscriptPresent();
// Expects Ghostscript to render the file without error; skips the test, saying
// why, when Ghostscript is missing.
void expectGhostscriptRenders(const std::string& path);

// The points of the first path of pairs ending in "{lineto} repeat" in a
// figure file, in the order of the curve: the pairs as written after the
// moveto line, then the moveto point, where the path starts. Empty when the
// file holds no such path.
std::vector<std::pair<double, double>> pairPathPoints(const std::string& file);

// The width + 1 heights of the first spectrum curve ("/abscissa width def") in
// a figure file, by point of the width; empty when the file holds none.
std::vector<double> spectrumCurveHeights(const std::string& file, int width);

// Index of the highest point (the largest second member) of such a path.
std::size_t highestPathPoint(const std::vector<std::pair<double, double>>& points);

// The figure of a periodogram (yellow) and a spectrum (red) just drawn in the
// frame x1, y1 .. x1 + width, y2 and written to the file at path, where the
// periodogram of H = h has its one large ordinate I[j0] and the spectrum its
// peak at the same frequency, the point `column` of the width: expects the
// highest yellow pixel inside the frame (clear of the ticks of the vertical
// axis) alone in column x1 + column, the highest red row across it, and in
// the file the periodogram's path highest at I[j0] with every I[j] at
// j width / h, and the spectrum curve highest at `column`.
void expectPeaksInOneColumn(const std::string& path, int x1, int y1, int y2, int width, int h,
                            int j0, int column);
