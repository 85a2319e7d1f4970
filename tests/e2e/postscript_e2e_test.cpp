// The real binary plots a series with PostScript output on; Ghostscript renders the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "support/figures.h"
#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

std::string writeWave(const std::string& workDir) {
  std::ofstream input(workDir + "/wave.txt", std::ios::binary);
  for (int t = 0; t < 100; ++t) input << std::sin(t / 8.0) << "\n";
  return "wave.txt";
}

// Plots the wave with the page dialogue's answers and names the figure file.
BinaryRun plotWithPostScript(const std::string& workDir, const std::string& texAnswer) {
  std::string answers =
      "\n"  // banner
      "1\ny\n" +
      texAnswer +
      "\n12\n8\n"  // PostScript on, 12 x 8 cm
      "3\n1\n" +
      writeWave(workDir) +
      "\n\nn\n"        // read the wave
      "4\n\nfig.ps\n"  // plot, RETURN, name the file
      "7\n10\n3\n";
  return runKestron(answers, workDir, "SDL_VIDEODRIVER=offscreen");
}

TEST(PostScriptEndToEndTest, PlainFigureFileRendersWithGhostscript) {
  std::string workDir = scratchDirectory();
  BinaryRun run = plotWithPostScript(workDir, "n");
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript, "    Name the PostScript File = "));
  std::string figure = readWholeFile(workDir + "/fig.ps");
  EXPECT_EQ(
      figure.rfind("%!PS-Adobe-2.0\n%%Creator: Orvanti\n%%BoundingBox:125  535  535  796\n", 0),
      0u);
  EXPECT_TRUE(contains(figure, " 99 {lineto} repeat\n"));
  EXPECT_TRUE(contains(figure, "%% Figure 1.  \n"));
  if (!ghostscriptPresent()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + workDir +
                        "/fig.ps' 2>'" + workDir + "/bbox.txt'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(contains(readWholeFile(workDir + "/bbox.txt"), "%%BoundingBox:"));
}

// Trend and lowpass filter each show two figures: the second opens on a console
// cleared of the first one's file-name prompt and showing its RETURN line.
TEST(PostScriptEndToEndTest, ResidualFigureOpensOnTheReturnLine) {
  // The trend of degree 1, one replacement question; the lowpass filter at 30
  // degrees without differencing, two.
  const std::pair<const char*, const char*> filters[] = {{"1\n1\n", "n\n"},
                                                         {"2\n0\n30\n", "n\nn\n"}};
  for (const auto& [filter, replacements] : filters) {
    std::string workDir = scratchDirectory();
    std::string answers = "\n1\ny\nn\n12\n8\n3\n1\n" + writeWave(workDir) + "\n\nn\n7\n4\n" +
                          filter + "\ntrend.ps\n\nresiduals.ps\n" + replacements + "3\n10\n3\n";
    BinaryRun run = runKestron(answers, workDir, "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(run.exitStatus, 0) << run.transcript;
    EXPECT_FALSE(contains(run.transcript, "Type an integer")) << run.transcript;
    EXPECT_TRUE(contains(run.transcript,
                         "    Name the PostScript File = \n" + std::string(60, ' ') + "<RETURN>\n"))
        << filter << run.transcript;
    EXPECT_GT(readWholeFile(workDir + "/residuals.ps").size(), 0u) << filter;
  }
}

TEST(PostScriptEndToEndTest, TexFigureFileIsWrappedForTextures) {
  std::string workDir = scratchDirectory();
  BinaryRun run = plotWithPostScript(workDir, "y");
  ASSERT_EQ(run.exitStatus, 0);
  std::string figure = readWholeFile(workDir + "/fig.ps");
  EXPECT_EQ(figure.rfind("\\special{postscript\n", 0), 0u);
  EXPECT_TRUE(contains(figure, " 0  -241  translate\n"));
  EXPECT_TRUE(contains(figure, "\\vbox to 261 pt\n"));
  EXPECT_TRUE(contains(figure, "{\\par\\noindent{\\bf Figure 1.} "));
}

// The periodogram of a cosine at harmonic j0 of T values (T' = T): the file's
// curve holds I[0..H] at j W / H, the one nonzero ordinate at j0 W / H.
TEST(PostScriptEndToEndTest, PeriodogramOfACosineStandsOnItsFrequencyGrid) {
  for (const auto& [length, harmonic] : {std::pair{16, 3}, std::pair{500, 37}}) {
    const std::string workDir = scratchDirectory();
    {
      std::ofstream input(workDir + "/cosine.txt", std::ios::binary);
      input.precision(17);
      for (int t = 0; t < length; ++t) {
        input << std::cos(2.0 * 3.14159265358979323846 * harmonic * t / length) << "\n";
      }
    }
    const std::string answers =
        "\n"                          // banner
        "1\ny\nn\n12\n8\n"            // PostScript on, plain, 12 x 8 cm
        "3\n1\ncosine.txt\n\nn\n7\n"  // read the cosine, back to the main menu
        "5\n\npg.ps\n"                // the periodogram, RETURN, name the file
        "10\n3\n";
    const BinaryRun run = runKestron(answers, workDir, "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(run.exitStatus, 0) << run.transcript;
    const std::string figure = readWholeFile(workDir + "/pg.ps");
    const int h = length / 2;
    const std::vector<std::pair<double, double>> points = pairPathPoints(figure);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(h) + 1) << figure;
    for (int j = 0; j <= h; ++j) {
      EXPECT_NEAR(points[static_cast<std::size_t>(j)].first, j * 340.0 / h, 0.005)
          << "T = " << length << ", I[" << j << "]";
    }
    EXPECT_EQ(highestPathPoint(points), static_cast<std::size_t>(harmonic)) << "T = " << length;
  }
}

}  // namespace
