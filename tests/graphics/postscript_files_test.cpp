// Whole figure files as a user gets them: the file dialogue, the complete
// series figures, numbering, an empty name, files that cannot be created or
// written. Every plain file written here is rendered by Ghostscript, which
// must run it without error and put ink on the page inside the bounding box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "dialogue/figure_file_dialogue.h"
#include "dialogue/program_state.h"
#include "graphics/figure.h"
#include "graphics/figure_layout.h"
#include "graphics/paper_figure.h"
#include "graphics/postscript.h"
#include "records/arma_model.h"
#include "support/figures.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

namespace fs = std::filesystem;

// The paper figure of a series with one or two curves on its scale, named at
// the file prompt, as the data plot and the filters have it written.
void writeSeriesFigure(Series& series, const Vector& values, const Vector* second,
                       const std::string& caption, PageSettings& page, bool texFormat,
                       int16_t& figureNumber) {
  Figure figure;
  describeSeriesFigure(figure, series, values, caption);
  // The second curve is drawn on the scale of the first: series gives the length and the extremes,
  // so values of second never widen the range.
  if (second != nullptr) addCurve(figure, CurveShape::series, *second, series.length, kYellowPen);
  FigureFile file;
  // An empty name or a file that cannot be created ends the work here, before layout and drawing.
  // EmptyNameWritesNothing and FileThatCannotBeCreatedIsReported rely on this: the figure number
  // must stay as it was.
  if (!figureFileDialogue(file)) return;
  PaperDrawing drawing;
  // The paper page is passed for both settings, where the spectrum test below passes state.frame
  // first; only the paper drawing is made here.
  drawPaperFigure(figure, layoutFigure(figure, page, page), drawing);
  // The result is not passed on: the tests judge success by the console text, the figure number
  // and the file itself.
  writeFigureFile(file, drawing, caption, texFormat, figureNumber);
}

void writeSeriesFigureFile(Series& series, const Vector& values, const std::string& caption,
                           PageSettings& page, bool texFormat, int16_t& figureNumber) {
  writeSeriesFigure(series, values, nullptr, caption, page, texFormat, figureNumber);
}

void writeTwoSeriesFigureFile(Series& series, const Vector& values1, const Vector& values2,
                              const std::string& caption, PageSettings& page, bool texFormat,
                              int16_t& figureNumber) {
  writeSeriesFigure(series, values1, &values2, caption, page, texFormat, figureNumber);
}

// A box in points as a bounding box comment gives it: lower left corner, then upper right corner.
// All zeros means that no such line was found.
struct Box {
  int left = 0, bottom = 0, right = 0, top = 0;
};

// The box declared on the file's "%%BoundingBox:" line.
Box declaredBox(const std::string& text) {
  Box box;
  // The search text has its two percent signs directly before the B, so a "%%HiResBoundingBox:"
  // line is not taken by mistake. The first match counts.
  size_t at = text.find("%%BoundingBox:");
  if (at != std::string::npos) {
    // In a scanf format each "%%" matches one percent sign, hence four for two. %d skips leading
    // blanks, so both the padded "125  535" of the plain file and the single blanks of an EPS file
    // are read.
    std::sscanf(text.c_str() + at, "%%%%BoundingBox:%d %d %d %d", &box.left, &box.bottom,
                &box.right, &box.top);
  }
  return box;
}

// Renders the file to a PNG page and measures the box of the ink it puts on
// the page. Fails the test on any Ghostscript error.
void expectRendersInsideItsBox(const std::string& path) {
  // The skip returns from this helper only; the calling test goes on with its next statement. The
  // same holds for the ASSERT further down.
  if (!ghostscriptPresent()) GTEST_SKIP() << "Ghostscript is not installed";
  // Without -dBATCH and -dNOPAUSE Ghostscript would wait for input after the page and the test
  // would hang. A4 is 595 by 842 points, so even the largest box used here, which ends at 577 and
  // 840, lies on the page.
  const std::string options = "gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 ";
  // The by-products are named after the figure and so land beside it in the same folder. The path
  // goes into a shell command without quotes, so names of test figures must hold no blanks or
  // shell characters.
  const std::string png = path + ".png", log = path + ".log", bbox = path + ".bbox";
  int status = std::system(
      (options + "-sDEVICE=png16m -r72 -sOutputFile=" + png + " " + path + " > " + log + " 2>&1")
          .c_str());
  EXPECT_EQ(status, 0) << readWholeFile(log);
  // The log is searched as well as the exit status, so a printed error message fails the test even
  // when the status is 0.
  EXPECT_FALSE(contains(readWholeFile(log), "Error")) << readWholeFile(log);
  EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 0);
  // The bbox device makes no image; it reports the box of the marks on the error stream, which is
  // why that stream is sent into the file.
  status = std::system((options + "-sDEVICE=bbox " + path + " > " + bbox + " 2>&1").c_str());
  ASSERT_EQ(status, 0) << readWholeFile(bbox);
  // The device reports its result as a "%%BoundingBox:" line, so the reader for figure files
  // serves here too. If the line is missing, the box is all zeros and the two checks below fail.
  Box ink = declaredBox(readWholeFile(bbox));
  EXPECT_GT(ink.right, ink.left) << "blank page";
  EXPECT_GT(ink.top, ink.bottom) << "blank page";
  // The figure's ink lies in the box the file declares, but for labels of
  // the left axis, which may reach a little beyond its 35-point margin.
  Box declared = declaredBox(readWholeFile(path));
  // With a declared left edge of 125, ink may start at 110. The other three sides get no
  // allowance.
  EXPECT_GE(ink.left, declared.left - 15);
  EXPECT_GE(ink.bottom, declared.bottom);
  EXPECT_LE(ink.right, declared.right);
  EXPECT_LE(ink.top, declared.top);
}

class FigureFileTest : public testing::Test {
 protected:
  void SetUp() override {
    directory = scratchDirectory();
    // A frame of 340 by 226 points gives the box 125 535 535 796: 160 - 35, 560 - 25, 160 + 340 +
    // 35 and 560 + 226 + 10, with the frame's corner at 160 560.
    state.page.x2 = 340;
    state.page.y2 = 226;
    state.postScriptOutput = true;
  }
  // A series of n values v(j) with the index 0..n-1, held in state.series.
  template <typename F>
  void makeSeries(int n, F v) {
    // The descriptor is reset first, so nothing of an earlier series stays. n must be at least 1,
    // because v(0) is read before the loop.
    Series& s = state.series;
    s = Series{};
    s.length = static_cast<int16_t>(n);
    s.xMax = n - 1;
    // The extremes start from the first value and not from zero; otherwise data such as 1000..1006
    // would get a minimum of 0.
    s.yMin = s.yMax = v(0);
    for (int j = 0; j < n; ++j) {
      state.data[j] = v(j);
      s.yMin = std::fmin(s.yMin, v(j));
      s.yMax = std::fmax(s.yMax, v(j));
    }
  }
  std::string path(const std::string& name) const { return directory + "/" + name; }

  std::string directory;
  ProgramState state;
};

TEST_F(FigureFileTest, SeriesFigureIsACompleteRenderableFile) {
  makeSeries(100, [](int j) { return std::sin(0.2 * j) + 0.5; });
  {
    ScriptedConsole console(path("data.ps") + "\n");
    writeSeriesFigureFile(state.series, state.data, "The data", state.page, state.texFormat,
                          state.figureNumber);
    EXPECT_TRUE(contains(console.output(), "    Name the PostScript File = "));
    EXPECT_TRUE(console.exhausted());
  }
  std::string text = readWholeFile(path("data.ps"));
  // A backward search that starts at position 0 can match only there, so a result of 0 means that
  // the text begins with these lines.
  EXPECT_EQ(text.rfind("%!PS-Adobe-2.0\n%%Creator: Orvanti\n%%BoundingBox:125  535  535  796\n"
                       "/showxhatch\n",
                       0),
            0u);
  EXPECT_TRUE(contains(text,
                       "label dup stringwidth pop neg 0 rmoveto show} def\n160  560 translate \n"
                       "/Symbol findfont\n10 scalefont  setfont\n 0.00   0.00  moveto\n"
                       " 0.00  226.00  lineto\n"));
  // The path starts with a moveto to one of the 100 points, which leaves 99 for the lineto loop.
  EXPECT_TRUE(contains(text, " 99 {lineto} repeat\nstroke\nshowpage\n"));
  const std::string tail = "%%Trailer\n%%EOF\n%% Figure 1. The data\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(state.figureNumber, 2);
  expectRendersInsideItsBox(path("data.ps"));
}

TEST_F(FigureFileTest, TwoFiguresAreNumberedOneAfterTheOther) {
  makeSeries(60, [](int j) { return 2.0 - std::cos(0.1 * j); });
  // A start other than 1 shows that the number is taken from the state and carried from one file
  // to the next.
  state.figureNumber = 5;
  Vector trend;
  for (int j = 0; j < 60; ++j) trend[j] = 2.0;
  {
    // Each of the two calls below takes one line of these answers as its file name.
    ScriptedConsole console(path("first.ps") + "\n" + path("second.ps") + "\n");
    writeSeriesFigureFile(state.series, state.data, "Data", state.page, state.texFormat,
                          state.figureNumber);
    writeTwoSeriesFigureFile(state.series, state.data, trend, "Data and trend", state.page,
                             state.texFormat, state.figureNumber);
  }
  std::string first = readWholeFile(path("first.ps"));
  std::string second = readWholeFile(path("second.ps"));
  EXPECT_TRUE(contains(first, "%% Figure 5. Data\n"));
  EXPECT_TRUE(contains(second, "%% Figure 6. Data and trend\n"));
  EXPECT_EQ(state.figureNumber, 7);
  // The second file carries both curves, each a path of 59 segments.
  size_t one = second.find(" 59 {lineto} repeat");
  // Without this check a missing first match would make one + 1 wrap to 0, and the second search
  // would start over from the beginning.
  ASSERT_NE(one, std::string::npos);
  EXPECT_NE(second.find(" 59 {lineto} repeat", one + 1), std::string::npos);
  expectRendersInsideItsBox(path("first.ps"));
  expectRendersInsideItsBox(path("second.ps"));
}

TEST_F(FigureFileTest, TexFormIsWrappedForTextures) {
  makeSeries(100, [](int j) { return 0.01 * j - 0.3; });
  state.texFormat = true;
  state.figureNumber = 3;
  {
    ScriptedConsole console(path("figure.tex") + "\n");
    writeSeriesFigureFile(state.series, state.data, "A straight line", state.page, state.texFormat,
                          state.figureNumber);
  }
  std::string text = readWholeFile(path("figure.tex"));
  EXPECT_EQ(text.rfind("\\special{postscript\n/showxhatch\n", 0), 0u);
  // The TeX form moves the drawing down by the frame height plus 15 points: 226 + 15 = 241. The
  // sideways shift is 0 for a frame 340 points wide.
  EXPECT_TRUE(contains(text, "\n 0  -241  translate\n/Symbol findfont\n"));
  // The brace after showpage closes the \special opened on the first line. The box reserves 261
  // points, the frame height of 226 plus 35.
  EXPECT_TRUE(contains(text, "\nshowpage}\n\\vbox to 261 pt\n"));
  EXPECT_TRUE(
      contains(text, "{\\par\\noindent{\\bf Figure 3.} \nA straight line\\par}\n\\medskip\n"));
  EXPECT_FALSE(contains(text, "%%BoundingBox"));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(state.figureNumber, 4);
}

// An EPS name writes the figure alone, with the PDF page as its bounding box
// and the PostScript file's drawing at the margins' corner; the TeX switch
// does not change it.
TEST_F(FigureFileTest, EpsFileIsTheFigureAloneInItsOwnBox) {
  makeSeries(100, [](int j) { return std::sin(0.2 * j) + 0.5; });
  {
    // The first call writes figure 1 as a plain file to compare with, the second writes figure 2
    // as EPS. The capital letters in the second name check that the ending is recognised in either
    // case.
    ScriptedConsole console(path("data.ps") + "\n" + path("data.EPS") + "\n");
    writeSeriesFigureFile(state.series, state.data, "The data", state.page, false,
                          state.figureNumber);
    writeSeriesFigureFile(state.series, state.data, "The data", state.page, false,
                          state.figureNumber);
  }
  {
    // The number is set back to 2 so that the title line of tex.eps also says Figure 2; only then
    // can the two EPS files be equal byte for byte.
    state.figureNumber = 2;
    ScriptedConsole console(path("tex.eps") + "\n");
    writeSeriesFigureFile(state.series, state.data, "The data", state.page, true,
                          state.figureNumber);
  }
  EXPECT_EQ(state.figureNumber, 3);
  const std::string eps = readWholeFile(path("data.EPS"));
  EXPECT_EQ(readWholeFile(path("tex.eps")), eps);
  // The box starts at 0 0 and holds the same margins as the plain file: 35 + 340 + 35 = 410 and 25
  // + 226 + 10 = 261.
  const std::string header =
      "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Orvanti\n%%Title: Figure 2. The data\n"
      "%%BoundingBox: 0 0 410 261\n%%HiResBoundingBox: 0.00 0.00 410.00 261.00\n"
      "%%EndComments\n/showxhatch\n";
  EXPECT_EQ(eps.substr(0, header.size()), header);
  // Unlike the plain form, nothing follows the %%EOF line; the number and the caption stand in the
  // title instead.
  const std::string tail = "showpage\n%%Trailer\n%%EOF\n";
  ASSERT_GT(eps.size(), tail.size());
  EXPECT_EQ(eps.substr(eps.size() - tail.size()), tail);
  // The procedures and the drawing are the PostScript file's.
  const std::string ps = readWholeFile(path("data.ps"));
  // Returns the text from the first "from" up to the first "to", or an empty string when "from" is
  // missing. Both searches begin at the start of the text, so "to" must not occur before "from".
  const auto between = [](const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from);
    if (start == std::string::npos) return std::string();
    return text.substr(start, text.find(to) - start);
  };
  const std::string procedures = between(ps, "/showxhatch\n", "160  560 translate \n");
  // Two empty strings would compare equal, so each extract is first shown to hold something.
  ASSERT_FALSE(procedures.empty());
  EXPECT_EQ(between(eps, "/showxhatch\n", "35 25 translate\n"), procedures);
  // The coordinates count from the frame's corner, which the translate line has already set, so
  // the drawing is the same text although the two files place it differently.
  const std::string drawing = between(ps, "/Symbol findfont\n", "showpage\n");
  ASSERT_FALSE(drawing.empty());
  EXPECT_EQ(between(eps, "/Symbol findfont\n", "showpage\n"), drawing);
  expectRendersInsideItsBox(path("data.EPS"));
}

TEST_F(FigureFileTest, EmptyNameWritesNothing) {
  makeSeries(10, [](int j) { return j; });
  {
    ScriptedConsole console("\n");
    writeSeriesFigureFile(state.series, state.data, "Nothing", state.page, state.texFormat,
                          state.figureNumber);
    EXPECT_TRUE(console.exhausted());
  }
  // The whole folder is checked, so a file left under some other name would be noticed too.
  EXPECT_TRUE(fs::is_empty(directory));
  EXPECT_EQ(state.figureNumber, 1);
}

TEST_F(FigureFileTest, ReplacesAnExistingFile) {
  makeSeries(20, [](int j) { return j * j; });
  std::FILE* old = std::fopen(path("old.ps").c_str(), "w");
  ASSERT_NE(old, nullptr);
  // The old content is long enough that a file overwritten without being cut to length would still
  // end in x characters.
  std::fputs(std::string(50000, 'x').c_str(), old);
  std::fclose(old);
  {
    ScriptedConsole console(path("old.ps") + "\n");
    writeSeriesFigureFile(state.series, state.data, "Squares", state.page, state.texFormat,
                          state.figureNumber);
  }
  std::string text = readWholeFile(path("old.ps"));
  EXPECT_FALSE(contains(text, "xxxx"));
  expectRendersInsideItsBox(path("old.ps"));
}

TEST_F(FigureFileTest, FileThatCannotBeCreatedIsReported) {
  makeSeries(10, [](int j) { return j; });
  const Series before = state.series;
  const std::string name = path("no-such-folder/figure.ps");
  {
    // The first line is the name, the second the RETURN that the error message waits for. The
    // exhausted check below shows that both were read.
    ScriptedConsole console(name + "\n\n");
    writeSeriesFigureFile(state.series, state.data, "Lost", state.page, state.texFormat,
                          state.figureNumber);
    EXPECT_TRUE(contains(
        console.output(),
        "The PostScript file \"" + name + "\" could not be written: No such file or directory."))
        << console.output();
    EXPECT_TRUE(console.exhausted());
  }
  EXPECT_EQ(state.figureNumber, 1);
  // The plot range must not change for a figure that was never drawn.
  EXPECT_EQ(state.series.yPlotMax, before.yPlotMax);
  EXPECT_FALSE(fs::exists(name));
}

TEST_F(FigureFileTest, FailedWriteIsReportedAndNotCounted) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  makeSeries(100, [](int j) { return std::sin(0.1 * j); });
  {
    // /dev/full can be opened but refuses every write for lack of space, so the dialogue succeeds
    // and the fault shows only when the figure is written.
    ScriptedConsole console("/dev/full\n\n");
    writeSeriesFigureFile(state.series, state.data, "Full", state.page, state.texFormat,
                          state.figureNumber);
    EXPECT_TRUE(contains(console.output(),
                         "The PostScript file \"/dev/full\" could not be written: "
                         "No space left on device."))
        << console.output();
    EXPECT_TRUE(console.exhausted());
  }
  EXPECT_EQ(state.figureNumber, 1);
  // The program goes on: the next figure is written and gets number 1.
  {
    ScriptedConsole console(path("next.ps") + "\n");
    writeSeriesFigureFile(state.series, state.data, "Next", state.page, state.texFormat,
                          state.figureNumber);
  }
  EXPECT_TRUE(contains(readWholeFile(path("next.ps")), "%% Figure 1. Next\n"));
  EXPECT_EQ(state.figureNumber, 2);
  expectRendersInsideItsBox(path("next.ps"));
}

struct ShapeCase {
  const char* name;
  int n;
  // A plain function pointer, so the lambdas of the cases must capture nothing.
  double (*value)(int);
  double xMin;  // the index runs from xMin
};

class FigureShapeTest : public FigureFileTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(FigureShapeTest, RendersWithoutErrorAndWithoutNonFiniteNumbers) {
  const ShapeCase& c = GetParam();
  makeSeries(c.n, c.value);
  // makeSeries has set the index to start at 0, so the shift must come after it. n values span n -
  // 1 steps: 51 values from 1950 end at 2000.
  state.series.xMin = c.xMin;
  state.series.xMax = c.xMin + c.n - 1;
  const std::string name = path(std::string(c.name) + ".ps");
  {
    ScriptedConsole console(name + "\n");
    writeSeriesFigureFile(state.series, state.data, c.name, state.page, state.texFormat,
                          state.figureNumber);
  }
  std::string text = readWholeFile(name);
  // The case name is also the caption, which is written into the file. A case whose name holds
  // "nan" or "inf" would fail here whatever its numbers are.
  EXPECT_FALSE(contains(text, "nan"));
  EXPECT_FALSE(contains(text, "inf"));
  expectRendersInsideItsBox(name);
}

// The shapes cover ranges across, above and below zero, index ranges away from zero, and ranges of
// no extent. Their names become test names and file names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Series, FigureShapeTest,
    testing::Values(ShapeCase{"straddling", 100, [](int j) { return std::sin(0.15 * j) - 0.3; }, 0},
                    ShapeCase{"negative", 80, [](int j) { return -1.0 - 0.05 * j; }, 0},
                    ShapeCase{"narrow", 50, [](int j) { return 1000.0 + (j % 7); }, 0},
                    ShapeCase{"years", 51, [](int j) { return 3.0 + std::sin(j); }, 1950},
                    ShapeCase{"negativeYears", 51, [](int j) { return 3.0 + std::sin(j); }, -100},
                    ShapeCase{"negativeIndex", 100, [](int j) { return 0.5 + 0.01 * j; }, -50},
                    ShapeCase{"constant", 30, [](int) { return 4.0; }, 0},
                    ShapeCase{"allZero", 30, [](int) { return 0.0; }, 0},
                    ShapeCase{"oneValue", 1, [](int) { return 2.5; }, 0},
                    ShapeCase{"full", 601, [](int j) { return std::cos(0.05 * j); }, 0}),
    [](const testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

// A spectrum figure described by its record: axes, frequency labels, the
// spectrum, the marker of the band limit and the band-limited spectrum on the
// fine grid.
TEST_F(FigureFileTest, SpectrumFigureWithBandLimitRenders) {
  ArmaModel model;
  model.bandLimit = 40;
  Series spectrum;
  // One value for each point of a frame 340 points wide, both ends included.
  spectrum.length = 341;
  spectrum.xMax = M_PI;
  Vector values;
  for (int j = 0; j <= 340; ++j) values[j] = 1.0 / (1.2 - std::cos(j * M_PI / 340));
  // The spectrum falls from 1 / 0.2 = 5 at frequency 0 to 1 / 2.2 at the right end, so its first
  // value is the largest.
  spectrum.yMax = values[0];
  Vector fine;
  // The limit of 40 lies at 340 * 40 / 180 = 75.56 points, rounded to 76. In steps of 0.25 that
  // makes 304 intervals, hence 305 values.
  for (int j = 0; j <= 304; ++j) fine[j] = values[0] * std::exp(-0.01 * j);

  FigureFile figure;
  {
    ScriptedConsole console(path("spectrum.ps") + "\n");
    ASSERT_TRUE(figureFileDialogue(figure));
  }
  Figure record;
  // The figure holds a pointer to the descriptor, so spectrum must live until the drawing is made.
  record.scale = &spectrum;
  record.bandLimit = model.bandLimit;
  addAxes(record);
  addFrequencyLabels(record);
  // The count is 0 because a spectrum curve takes one value for each point of the frame width and
  // needs no length of its own.
  addCurve(record, CurveShape::spectrum, values, 0, kYellowPen);
  addBandLimitMarker(record);
  addBandLimitedCurve(record, values, fine, 304, kRedPen);
  PaperDrawing drawing;
  drawPaperFigure(record, layoutFigure(record, state.frame, state.page), drawing);
  EXPECT_TRUE(writeFigureFile(figure, drawing, "Spectrum and band limit", state.texFormat,
                              state.figureNumber));
  EXPECT_EQ(state.figureNumber, 2);
  std::string text = readWholeFile(path("spectrum.ps"));
  EXPECT_TRUE(
      contains(text, "304 {/abscissa abscissa 0.25 sub def abscissa exch lineto} repeat\n"));
  expectRendersInsideItsBox(path("spectrum.ps"));
}

TEST_F(FigureFileTest, LargestFrameFitsItsBox) {
  // The box grows with the frame: 160 + 382 + 35 = 577 on the right and 560 + 270 + 10 = 840 at
  // the top, two points below the edge of an A4 page.
  state.page.x2 = 382;
  state.page.y2 = 270;
  makeSeries(200, [](int j) { return std::sin(0.05 * j) * 100.0; });
  {
    ScriptedConsole console(path("large.ps") + "\n");
    writeSeriesFigureFile(state.series, state.data, "Largest frame", state.page, state.texFormat,
                          state.figureNumber);
  }
  std::string text = readWholeFile(path("large.ps"));
  EXPECT_TRUE(contains(text, "%%BoundingBox:125  535  577  840\n"));
  expectRendersInsideItsBox(path("large.ps"));
}

}  // namespace
