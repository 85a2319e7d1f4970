// The cairo back end draws every drawing operation as the PostScript file's
// text draws it: one drawing of each operation, written to a .ps file and to
// a .pdf, .svg and .png file through the same figure-file calls, shows one
// picture. The figure number advances for every format.
#include "graphics/paper_cairo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/figure_file_dialogue.h"
#include "support/renderings.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

PaperStep step(PaperOperation operation, PaperNumbers numbers, double x, double y, double x2 = 0.0,
               double y2 = 0.0) {
  PaperStep s;
  s.operation = operation;
  s.numbers = numbers;
  s.x = x;
  s.y = y;
  s.x2 = x2;
  s.y2 = y2;
  return s;
}

PaperStep mark(PaperOperation operation, PaperNumbers numbers, double x, double y,
               const char* label) {
  PaperStep s = step(operation, numbers, x, y);
  s.label = label;
  return s;
}

// Every operation in a 200 x 120 point frame: the two outline forms, a
// straight path, both marks in both number forms, a zigzag point path, a
// spectrum's columns and a fine grid of step 0.25 in thin grey, a width of
// 0.5 and black again. Coordinates with more than two decimals are drawn as
// the file writes them.
PaperDrawing everyOperation() {
  using O = PaperOperation;
  using N = PaperNumbers;
  PaperDrawing drawing;
  drawing.page.x2 = 200;
  drawing.page.y2 = 120;
  std::vector<PaperStep>& steps = drawing.steps;
  steps.push_back(step(O::symbolFont, N::wide, 0, 0));
  steps.push_back(step(O::outline, N::integers, 0, 0, 200, 120));
  steps.push_back(step(O::outline, N::wide, 20.004, 20, 60.5, 50.25));
  steps.push_back(step(O::moveTo, N::wide, 0, 60.123));
  steps.push_back(step(O::lineTo, N::wide, 200, 60.123));
  steps.push_back(mark(O::yMark, N::wide, 0, 60.123, "-0.5"));
  steps.push_back(mark(O::yMark, N::narrow, 0, 100, "1e+3"));
  steps.push_back(mark(O::xMark, N::wide, 50, 0, "p/2"));
  steps.push_back(mark(O::xMark, N::narrow, 150, 0, "3p/4"));
  steps.push_back(step(O::stroke, N::wide, 0, 0));
  steps.push_back(step(O::newPath, N::wide, 0, 0));
  PaperStep zigzag = step(O::pointPath, N::narrow, 0, 0);
  zigzag.xs = {100, 110, 120, 130, 140};
  zigzag.ys = {20, 110, 20, 110, 20};
  steps.push_back(zigzag);
  steps.push_back(step(O::lineWidth, N::wide, 0.5, 0));
  steps.push_back(step(O::grey, N::wide, 0.5, 0));
  PaperStep columns = step(O::columnPath, N::columns, 200, 0);
  for (int j = 0; j <= 200; ++j) columns.ys.push_back(70 + 30 * std::sin(j / 20.0));
  steps.push_back(columns);
  PaperStep fine = step(O::columnPath, N::fineColumns, 40, 0, 0.25);
  for (int j = 0; j <= 160; ++j) fine.ys.push_back(10 + j * 0.5);
  steps.push_back(fine);
  steps.push_back(step(O::grey, N::wide, 0, 0));
  steps.push_back(step(O::moveTo, N::narrow, 180.006, 0));
  steps.push_back(step(O::lineTo, N::narrow, 180.006, 120));
  steps.push_back(step(O::stroke, N::wide, 0, 0));
  return drawing;
}

// The drawing written to the named file by the figure-file calls; the figure
// number it took.
int16_t written(const std::string& path, const PaperDrawing& drawing) {
  FigureFile file;
  file.name = path;
  int16_t number = 1;
  EXPECT_TRUE(createFigureFile(file)) << path;
  EXPECT_TRUE(writeFigureFile(file, drawing, "Every operation", false, number)) << path;
  return number;
}

TEST(PaperCairoTest, EveryOperationIsDrawnAsThePostScriptTextDrawsIt) {
  if (!renderingToolsPresent()) GTEST_SKIP() << "gs, pdftoppm or rsvg-convert is missing";
  const std::string folder = scratchDirectory();
  const PaperDrawing drawing = everyOperation();
  ScriptedConsole console;
  for (const char* name : {"/fig.ps", "/fig.pdf", "/fig.svg", "/fig.png"}) {
    EXPECT_EQ(written(folder + name, drawing), 2) << name;
  }
  const Raster reference = renderPostScript(folder + "/fig.ps", 150);
  ASSERT_FALSE(reference.empty());
  EXPECT_TRUE(samePicture(reference, renderPdf(folder + "/fig.pdf", 150), kStrayInkLimit));
  EXPECT_TRUE(samePicture(reference, renderSvg(folder + "/fig.svg", 150), kStrayInkLimit));
  EXPECT_TRUE(samePicture(renderPostScript(folder + "/fig.ps", 300), readPng(folder + "/fig.png"),
                          kStrayInkLimitPng));
}

// A write that fails (a full disk) and a page cairo refuses (a PNG far larger
// than cairo draws) are reported with the reason; the figure takes no number
// and leaves no file.
TEST(PaperCairoTest, FaultsAreReportedAndTakeNoNumber) {
  const std::string folder = scratchDirectory();
  std::filesystem::create_symlink("/dev/full", folder + "/full.pdf");
  PaperDrawing huge = everyOperation();
  huge.page.x2 = 30000;
  const struct {
    std::string name;
    const PaperDrawing drawing;
    std::string message;
  } cases[] = {
      {folder + "/full.pdf", everyOperation(),
       "    The PDF file \"" + folder +
           "/full.pdf\" could not be written: No space left on device.\n"},
      {folder + "/huge.png", huge,
       "    The PNG file \"" + folder +
           "/huge.png\" could not be written: invalid value (typically too big) for the size of "
           "the input (surface, pattern, etc.).\n"},
  };
  for (const auto& c : cases) {
    ScriptedConsole console("\n");
    int16_t number = 1;
    {
      FigureFile file;
      file.name = c.name;
      ASSERT_TRUE(createFigureFile(file)) << c.name;
      EXPECT_FALSE(writeFigureFile(file, c.drawing, "Lost", false, number));
    }
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(contains(console.output(), c.message)) << console.output();
  }
  // The page cairo refused left no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(folder + "/huge.png"));
}

// The note on EPS, PDF, SVG and PNG files under the TeX switch: at the first such
// name of the run while the switch is on, with one RETURN, and never again.
TEST(PaperCairoTest, TexSwitchNoteComesOnceAtTheFirstDrawnName) {
  const std::string note =
      "    Name the PostScript File = \n"
      "    The TeXtures format is for PostScript files only:\n"
      "    EPS, PDF, SVG and PNG files hold the plain figure.\n\n";
  const struct {
    bool texFormat;
    std::string answers;  // names, with the RETURN after the note
    int notes;
  } cases[] = {
      {true, "a.ps\nb.pdf\n\nc.png\nd.svg\n", 1}, {true, "a.PNG\n\nb.pdf\n", 1},
      {true, "a.ps\nb.eps\n\nc.pdf\n", 1},        {true, "a.ps\nb.tex\n", 0},
      {false, "a.pdf\nb.svg\nc.png\n", 0},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.answers);
    bool noted = false;
    FigureFile figure;
    while (!console.exhausted()) EXPECT_TRUE(askFigureFileName(figure, c.texFormat, noted));
    const std::string out = console.output();
    int notes = 0;
    for (std::size_t at = out.find(note); at != std::string::npos; at = out.find(note, at + 1)) {
      ++notes;
    }
    EXPECT_EQ(notes, c.notes) << c.answers << out;
    EXPECT_EQ(noted, c.notes == 1) << c.answers;
  }
}

}  // namespace
