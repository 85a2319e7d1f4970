// Every kind of figure written by the real binary as PostScript and, from the
// same answers with the names ending .eps, .pdf, .svg and .png, in those
// formats: the pictures are the same. Every run starts from the same seed, so
// the same answers draw the same figures, and the same files, byte for byte.
//
// Rendered at 150 dots per inch (300 for the PNG files, their own
// resolution), each picture is compared ink for ink with the PostScript one,
// the EPS one with the PDF's (renderings.h): the limits of stray ink lie
// below the ink of the smallest label.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paper_canvas.h"
#include "support/renderings.h"
#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCompareDpi = 150;
constexpr char kNoDisplay[] = "SDL_VIDEODRIVER=offscreen";

// The frame of every session: 12 x 8 cm, 340 x 226 points.
constexpr int kWidth = 340;
constexpr int kHeight = 226;

// The answers of a session, with EXT where a figure file's name ends, and the
// names of its figures without the ending.
struct FigureSession {
  const char* label;
  std::string answers;
  std::vector<std::string> figures;
};

const char kPage[] = "\n1\ny\nn\n12\n8\n";

// A model, its spectrum alone, 500 ordinary values with their plot, the
// periodogram alone, with the estimated spectrum and with the generating
// one, the spectra of estimate and model, the lowpass filter's two figures,
// and ordinary graphical trials with their rescaled figure.
FigureSession syntheticSession() {
  return {"synthetic",
          std::string(kPage) +
              "2\ny\nn\ny\n2\n1\n0.5\n0.5\n\n\nn\n\n"  // the AR(2) model of roots 0.5 +- 0.5i
              "7\n\n\nmodel-spectrum.EXT\n"            // its spectrum
              "3\n2\ny\n500\n4\n\ndata.EXT\n7\n"       // data and their plot
              "5\nd\n\nperiodogram.EXT\n"              // the periodogram alone
              "6\n2\na\n\n"                            // an estimate
              "5\ne\n\nperiodogram-estimate.EXT\n"     // with the estimated spectrum
              "5\ng\n\nperiodogram-model.EXT\n"        // with the generating spectrum
              "7\n\n\nspectra.EXT\n"                   // estimate and model
              "4\n2\n0\n30\n\nlowpass-trend.EXT\n\nlowpass-residuals.EXT\nn\nn\n3\n"
              "8\n\nn\ny\n500\n2\n5\ntrials.EXT\n\n\ny\ntrials-rescaled.EXT\n\n\n"
              "10\n3\n",
          {"model-spectrum", "data", "periodogram", "periodogram-estimate", "periodogram-model",
           "spectra", "lowpass-trend", "lowpass-residuals", "trials", "trials-rescaled"}};
}

// Read data, an estimate, the periodogram with its spectrum and the spectrum
// menu's figure of estimate and data.
FigureSession empiricalSession() {
  return {"empirical",
          std::string(kPage) +
              "3\n1\nwave.txt\n\nn\n7\n"  // read the series
              "6\n2\na\n\n5\ne\n\nperiodogram-estimate.EXT\n7\n\n\nspectra-data.EXT\n10\n3\n",
          {"periodogram-estimate", "spectra-data"}};
}

// A band-limited process of band limit 30 degrees, so that its spectrum's
// fine paper grid has the step 0.25: the spectrum menu's figure of the model
// and the periodogram with the generating spectrum.
FigureSession narrowBandSession() {
  return {"narrow_band",
          std::string(kPage) +
              "2\ny\ny\n2\n1\n60\n0.9\n\n\nn\n\n"  // poles 0.9 at +-60 degrees
              "3\n3\n30\n400\ny\n0.1\n\ny\n7\n"    // 400 band-limited values
              "7\n\n\nband-spectrum.EXT\n5\ng\n\nperiodogram-band.EXT\n10\n3\n",
          {"band-spectrum", "periodogram-band"}};
}

// The guide's session: band-limited data, the periodogram with the
// band-limited spectrum, band-limited trials, a trend and its residuals.
FigureSession guideSession() {
  std::string answers = readWholeFile(std::string(KESTRON_EXAMPLES) + "/guide-session.txt");
  std::vector<std::string> figures;
  std::istringstream listed(readWholeFile(std::string(KESTRON_EXAMPLES) + "/guide-session.files"));
  for (std::string name; std::getline(listed, name);) {
    if (name.size() < 3 || name.compare(name.size() - 3, 3, ".ps") != 0) continue;
    const std::string stem = name.substr(0, name.size() - 3);
    const std::size_t at = answers.find("\n" + name + "\n");
    if (at != std::string::npos) answers.replace(at + 1, name.size(), stem + ".EXT");
    figures.push_back(stem);
  }
  return {"guide", answers, figures};
}

std::string withEnding(std::string answers, const std::string& ending) {
  for (std::size_t at; (at = answers.find(".EXT\n")) != std::string::npos;) {
    answers.replace(at, 4, "." + ending);
  }
  return answers;
}

// A work folder with the session's inputs: examples/ for the guide, the
// series the empirical session reads.
std::string workFolder() {
  const std::string dir = scratchDirectory();
  fs::create_directory_symlink(KESTRON_EXAMPLES, dir + "/examples");
  std::ofstream wave(dir + "/wave.txt");
  for (int t = 0; t < 128; ++t) {
    wave << std::sin(t / 8.0) + 0.5 * std::sin(2.1 * t) + 0.3 * std::cos(0.7 * t * t) << "\n";
  }
  return dir;
}

void runSession(const FigureSession& session, const std::string& dir, const std::string& ending) {
  const BinaryRun run = runKestron(withEnding(session.answers, ending), dir, kNoDisplay);
  ASSERT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "Type an integer")) << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "could not be written")) << run.transcript;
}

// The four numbers after key in text ("%%BoundingBox:", "/MediaBox ["), as
// written; empty when key is missing.
std::string boxAfter(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return "";
  double corners[4] = {};
  if (std::sscanf(text.c_str() + at + key.size(), "%lf %lf %lf %lf", &corners[0], &corners[1],
                  &corners[2], &corners[3]) != 4) {
    return "";
  }
  std::ostringstream box;
  for (double corner : corners) box << corner << ' ';
  return box.str();
}

// An EPS file's boxes, whole and high-resolution, are the PDF file's page.
void expectEpsBoxIsThePdfPage(const std::string& eps, const std::string& pdf) {
  const std::string page = boxAfter(readWholeFile(pdf), "/MediaBox [");
  ASSERT_FALSE(page.empty()) << pdf;
  const std::string text = readWholeFile(eps);
  EXPECT_EQ(boxAfter(text, "%%BoundingBox:"), page) << eps;
  EXPECT_EQ(boxAfter(text, "%%HiResBoundingBox:"), page) << eps;
}

class FigureFormatsTest : public testing::TestWithParam<FigureSession> {};

TEST_P(FigureFormatsTest, EveryFigureShowsThePostScriptPictureInEachFormat) {
  if (!renderingToolsPresent()) GTEST_SKIP() << "gs, pdftoppm or rsvg-convert is missing";
  const FigureSession& session = GetParam();
  const std::string dir = workFolder();
  for (const char* ending : {"ps", "eps", "pdf", "svg", "png"}) runSession(session, dir, ending);
  for (const std::string& figure : session.figures) {
    const std::string base = dir + "/" + figure;
    const Raster reference = renderPostScript(base + ".ps", kCompareDpi);
    ASSERT_FALSE(reference.empty()) << figure;
    const Raster pdf = renderPdf(base + ".pdf", kCompareDpi);
    EXPECT_TRUE(samePicture(reference, pdf, kStrayInkLimit)) << figure << ".pdf";
    EXPECT_TRUE(samePicture(pdf, renderEps(base + ".eps", kCompareDpi), kStrayInkLimit))
        << figure << ".eps";
    expectEpsBoxIsThePdfPage(base + ".eps", base + ".pdf");
    EXPECT_TRUE(samePicture(reference, renderSvg(base + ".svg", kCompareDpi), kStrayInkLimit))
        << figure << ".svg";
    const Raster png = readPng(base + ".png");
    EXPECT_EQ(png.width, pngPixelWidth(kWidth)) << figure;
    EXPECT_EQ(png.height, pngPixelHeight(kHeight)) << figure;
    EXPECT_TRUE(samePicture(renderPostScript(base + ".ps", 300), png, kStrayInkLimitPng))
        << figure << ".png";
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, FigureFormatsTest,
                         testing::Values(syntheticSession(), empiricalSession(),
                                         narrowBandSession(), guideSession()),
                         [](const testing::TestParamInfo<FigureSession>& param) {
                           return std::string(param.param.label);
                         });

// The answers that plot the wave with the page dialogue's TeX answer and name
// the figure files, one plot each (a name may carry the answer after it).
std::string plotsNaming(const std::string& texAnswer, const std::vector<std::string>& names) {
  std::string answers = "\n1\ny\n" + texAnswer + "\n12\n8\n3\n1\nwave.txt\n\nn\n";
  for (const std::string& name : names) answers += "4\n\n" + name + "\n";
  return answers + "7\n10\n3\n";
}

std::string fileKind(const std::string& path) {
  const std::string listing = path + ".kind";
  if (std::system(("file -b '" + path + "' > '" + listing + "'").c_str()) != 0) return "";
  return readWholeFile(listing);
}

TEST(FigureFormatsEndToEndTest, NamesEndingEpsPdfSvgAndPngWriteThoseFormats) {
  if (std::system("command -v file >/dev/null 2>&1") != 0) GTEST_SKIP() << "no file command";
  const std::string dir = workFolder();
  const BinaryRun run =
      runKestron(plotsNaming("n", {"fig.pdf", "fig.svg", "FIG.PNG", "fig.Eps"}), dir, kNoDisplay);
  ASSERT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_EQ(fileKind(dir + "/fig.Eps"),
            "PostScript document text conforming DSC level 3.0, type EPS\n");
  EXPECT_EQ(fileKind(dir + "/fig.pdf").rfind("PDF document", 0), 0u);
  EXPECT_EQ(fileKind(dir + "/fig.svg").rfind("SVG Scalable Vector Graphics image", 0), 0u);
  EXPECT_EQ(fileKind(dir + "/FIG.PNG").rfind("PNG image data, 1708 x 1088", 0), 0u);
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) return;
  ASSERT_EQ(std::system(("pdfinfo '" + dir + "/fig.pdf' > '" + dir + "/info'").c_str()), 0);
  const std::string info = readWholeFile(dir + "/info");
  EXPECT_TRUE(contains(info, "Title:           Figure 1.\n")) << info;
  EXPECT_TRUE(contains(info, "Creator:         Orvanti\n")) << info;
  EXPECT_TRUE(contains(info, "Page size:       410 x 261 pts")) << info;
}

// With the TeX switch on, a PDF or PNG name gives the plain figure and the
// note, once in the run; a PostScript name still gives the TeX form, and
// every file written takes its figure number.
TEST(FigureFormatsEndToEndTest, TexSwitchGivesThePlainFigureAndOneNote) {
  const std::string dir = workFolder();
  const BinaryRun tex =
      runKestron(plotsNaming("y", {"tex.pdf\n", "tex.png", "tex.ps"}), dir, kNoDisplay);
  ASSERT_EQ(tex.exitStatus, 0) << tex.transcript;
  const std::string note =
      "    Name the PostScript File = \n"
      "    The TeXtures format is for PostScript files only:\n"
      "    EPS, PDF, SVG and PNG files hold the plain figure.\n\n" +
      std::string(60, ' ') + "<RETURN>\n";
  const std::size_t first = tex.transcript.find(note);
  EXPECT_NE(first, std::string::npos) << tex.transcript;
  EXPECT_EQ(tex.transcript.find("TeXtures format is for", first + note.size()), std::string::npos);
  const std::string texFigure = readWholeFile(dir + "/tex.ps");
  EXPECT_EQ(texFigure.rfind("\\special{postscript\n", 0), 0u);
  EXPECT_TRUE(contains(texFigure, "{\\par\\noindent{\\bf Figure 3.} \n"));

  if (!renderingToolsPresent()) GTEST_SKIP() << "gs, pdftoppm or rsvg-convert is missing";
  const BinaryRun plain = runKestron(plotsNaming("n", {"plain.ps"}), dir, kNoDisplay);
  ASSERT_EQ(plain.exitStatus, 0) << plain.transcript;
  EXPECT_TRUE(samePicture(renderPostScript(dir + "/plain.ps", kCompareDpi),
                          renderPdf(dir + "/tex.pdf", kCompareDpi), kStrayInkLimit));
  EXPECT_TRUE(samePicture(renderPostScript(dir + "/plain.ps", 300), readPng(dir + "/tex.png"),
                          kStrayInkLimitPng));
}

// ---- The same bytes in every run ------------------------------------------------

// Waits until the clock has passed into its next second: files written before
// and after differ if they record the time.
void waitForTheNextSecond() {
  const auto start = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  while (std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) == start) {
    usleep(10000);
  }
}

const std::vector<std::string> kEveryFormat = {"fig.ps", "fig.eps", "fig.pdf", "fig.svg",
                                               "fig.png"};

// The files of one run of the wave's plots in every format, by name.
std::vector<std::string> filesOfOneRun(const std::string& environment) {
  const std::string dir = workFolder();
  const BinaryRun run =
      runKestron(plotsNaming("n", kEveryFormat), dir, environment + " " + std::string(kNoDisplay));
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  std::vector<std::string> files;
  for (const std::string& name : kEveryFormat) files.push_back(readWholeFile(dir + "/" + name));
  if (environment.find("SOURCE_DATE_EPOCH=") == std::string::npos) return files;
  // pdfinfo reads the date.
  if (std::system("command -v pdfinfo >/dev/null 2>&1") == 0) {
    const std::string info = dir + "/info";
    EXPECT_EQ(std::system(("pdfinfo -isodates '" + dir + "/fig.pdf' > '" + info + "'").c_str()), 0);
    EXPECT_TRUE(contains(readWholeFile(info), "CreationDate:    2023-11-14T22:13:20Z\n"));
  }
  return files;
}

// Every object that a PDF file's cross-reference table lists begins where the
// table says (readers mend a broken table without a word, so a rendering
// would not show it).
testing::AssertionResult crossReferencesHold(const std::string& pdf) {
  const std::size_t pointer = pdf.rfind("startxref\n");
  if (pointer == std::string::npos) return testing::AssertionFailure() << "no startxref";
  const std::size_t table = std::stoul(pdf.substr(pointer + 10));
  int first = -1;
  int count = 0;
  if (pdf.compare(table, 5, "xref\n") != 0 ||
      std::sscanf(pdf.c_str() + table + 5, "%d %d", &first, &count) != 2 || first != 0) {
    return testing::AssertionFailure() << "no cross-reference table at " << table;
  }
  const std::size_t entries = pdf.find('\n', table + 5) + 1;
  constexpr std::size_t kEntrySize = 20;  // "oooooooooo ggggg n \n"
  for (int object = 1; object < count; ++object) {
    const std::size_t entry = entries + static_cast<std::size_t>(object) * kEntrySize;
    const std::size_t offset = std::stoul(pdf.substr(entry, 10));
    const std::string start = std::to_string(object) + " 0 obj";
    if (pdf.compare(offset, start.size(), start) != 0) {
      return testing::AssertionFailure() << "object " << object << " is not at " << offset;
    }
  }
  return testing::AssertionSuccess();
}

// Two runs of one session a second apart give the same files, byte for byte:
// a PDF records no creation date, or that of SOURCE_DATE_EPOCH when it is
// set; nothing else in any file depends on the run.
TEST(FigureFormatsEndToEndTest, TheSameSessionWritesTheSameBytesInEveryRun) {
  const std::vector<std::string> undated = filesOfOneRun("-u SOURCE_DATE_EPOCH");
  waitForTheNextSecond();
  EXPECT_EQ(filesOfOneRun("-u SOURCE_DATE_EPOCH"), undated);
  const std::vector<std::string> dated = filesOfOneRun("SOURCE_DATE_EPOCH=1700000000");
  waitForTheNextSecond();
  EXPECT_EQ(filesOfOneRun("SOURCE_DATE_EPOCH=1700000000"), dated);
  ASSERT_EQ(dated.size(), kEveryFormat.size());
  for (std::size_t i = 0; i < kEveryFormat.size(); ++i) {
    EXPECT_FALSE(undated[i].empty()) << kEveryFormat[i];
    if (kEveryFormat[i] != "fig.pdf") {
      EXPECT_EQ(dated[i], undated[i]) << kEveryFormat[i];
    }
  }
  const std::string& pdf = undated[2];
  EXPECT_FALSE(contains(pdf, "/CreationDate")) << "fig.pdf";
  EXPECT_TRUE(contains(dated[2], "\n /CreationDate (D:20231114221320Z)\n")) << "fig.pdf";
  EXPECT_TRUE(crossReferencesHold(pdf));
  EXPECT_TRUE(crossReferencesHold(dated[2]));
}

// The wave's plot in every format, without a date, is the recorded one
// (tests/fixtures/figure_formats): a PDF or PNG file that differs is described by
// its first differing bytes or its differing pixels, the others by their diff.
TEST(FigureFormatsEndToEndTest, EveryFormatWritesTheRecordedFile) {
  const std::vector<std::string> files = filesOfOneRun("-u SOURCE_DATE_EPOCH");
  ASSERT_EQ(files.size(), kEveryFormat.size());
  for (std::size_t i = 0; i < kEveryFormat.size(); ++i)
    EXPECT_TRUE(equalsRecorded(files[i], "figure_formats/" + kEveryFormat[i]));
}

// ---- A figure file that cannot be written --------------------------------------

struct RetryCase {
  const char* label;
  std::string (*answers)(const std::string& names);  // the names typed, each line answered
  const char* failing;                               // the name that fails
  const char* message;
  const char* good;  // the name given next
};

std::string plotAnswers(const std::string& names) { return plotsNaming("n", {names}); }

// Ordinary graphical trials, whose file is named before the figure: the first
// name, the pause before the figure, the names after a failed one, the
// figure's RETURN and no rescaling.
std::string trialsAnswers(const std::string& names) {
  const std::size_t end = names.find('\n');
  const std::string later = end == std::string::npos ? "" : names.substr(end + 1) + "\n";
  return std::string(kPage) + "2\ny\nn\ny\n2\n1\n0.5\n0.5\n\n\nn\n\n8\n\nn\ny\n500\n2\n5\n" +
         names.substr(0, end) + "\n\n" + later + "\nn\n10\n3\n";
}

// The names of one run: the failing one, the RETURN of its report, the good
// one; or the good one alone.
std::string namesTyped(const RetryCase& c, bool failFirst) {
  return failFirst ? std::string(c.failing) + "\n\n" + c.good : std::string(c.good);
}

class FigureRetryTest : public testing::TestWithParam<RetryCase> {};

// The fault is reported, the name asked for once more, and the figure goes to
// the next name: the same file as a run that named it at once.
TEST_P(FigureRetryTest, TheNameIsAskedForAgainAndTheFigureKept) {
  const RetryCase& c = GetParam();
  const std::string dir = workFolder();
  fs::create_symlink("/dev/full", dir + "/full.eps");
  const BinaryRun run = runKestron(c.answers(namesTyped(c, true)), dir, kNoDisplay);
  ASSERT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_TRUE(containsInOrder(
      run.transcript, {"    Name the PostScript File = ", c.message,
                       std::string(60, ' ') + "<RETURN>\n", "    Name the PostScript File = "}));
  EXPECT_EQ(countOf(run.transcript, "    Name the PostScript File = "), 2) << run.transcript;
  const std::string once = workFolder();
  const BinaryRun direct = runKestron(c.answers(namesTyped(c, false)), once, kNoDisplay);
  ASSERT_EQ(direct.exitStatus, 0) << direct.transcript;
  const std::string written = readWholeFile(dir + "/" + c.good);
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, readWholeFile(once + "/" + c.good)) << c.good;
}

INSTANTIATE_TEST_SUITE_P(
    FailingNames, FigureRetryTest,
    testing::Values(
        RetryCase{"PlotMissingFolder", plotAnswers, "/nonexistent/x.pdf",
                  "    The PDF file \"/nonexistent/x.pdf\" could not be written: No such file or "
                  "directory.\n",
                  "ok.pdf"},
        RetryCase{"PlotDiskFull", plotAnswers, "full.eps",
                  "    The EPS file \"full.eps\" could not be written: No space left on device.\n",
                  "ok.eps"},
        RetryCase{"TrialsMissingFolder", trialsAnswers, "/nonexistent/t.pdf",
                  "    The PDF file \"/nonexistent/t.pdf\" could not be written: No such file or "
                  "directory.\n",
                  "ok.pdf"}),
    [](const testing::TestParamInfo<RetryCase>& param) { return std::string(param.param.label); });

// ---- Figures on a LaTeX page ---------------------------------------------------

bool commandPresent(const std::string& command) {
  return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs the TeX program on the document in dir; its log.
std::string typeset(const std::string& dir, const std::string& program, const std::string& name,
                    const std::string& document) {
  std::ofstream(dir + "/" + name + ".tex") << document;
  const std::string command = "cd '" + dir + "' && " + program +
                              " -interaction=nonstopmode -halt-on-error " + name +
                              ".tex >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readWholeFile(dir + "/" + name + ".log");
  return readWholeFile(dir + "/" + name + ".log");
}

// The box "FIGURE BOX width height" (in TeX points) that a document writes to
// its log, in big points (1/72 inch), as "width x height" to two decimals.
std::string figureBox(const std::string& log) {
  const std::size_t at = log.find("FIGURE BOX ");
  double width = 0.0;
  double height = 0.0;
  if (at == std::string::npos ||
      std::sscanf(log.c_str() + at, "FIGURE BOX %lfpt %lfpt", &width, &height) != 2) {
    return "";
  }
  const double bigPoints = 72.0 / 72.27;
  char box[64];
  std::snprintf(box, sizeof box, "%.2f x %.2f", width * bigPoints, height * bigPoints);
  return box;
}

std::string latexPage(const std::string& left, const std::string& right) {
  return "\\documentclass{article}\n\\usepackage{graphicx}\n\\begin{document}\n"
         "\\noindent\\includegraphics[width=0.48\\textwidth]{" +
         left + "}\\hfill\\includegraphics[width=0.48\\textwidth]{" + right +
         "}\n\\setbox0\\hbox{\\includegraphics{" + left +
         "}}\\typeout{FIGURE BOX \\the\\wd0 \\space\\the\\ht0}\n\\end{document}\n";
}

// Two PDF figures side by side on one pdfLaTeX page: no warning of their page
// groups. LaTeX with dvips places the EPS files in the same box as the PDF.
TEST(FigureFormatsEndToEndTest, TwoFiguresOnOneLatexPage) {
  if (!commandPresent("pdflatex") || !commandPresent("kpsewhich") ||
      std::system("kpsewhich graphicx.sty >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdflatex with graphicx (texlive-latex-base) is not installed";
  }
  const std::string dir = workFolder();
  const BinaryRun run = runKestron(
      plotsNaming("n", {"left.pdf", "right.pdf", "left.eps", "right.eps"}), dir, kNoDisplay);
  ASSERT_EQ(run.exitStatus, 0) << run.transcript;
  const std::string log = typeset(dir, "pdflatex", "pdfpage", latexPage("left.pdf", "right.pdf"));
  EXPECT_FALSE(contains(log, "page group")) << log;
  EXPECT_FALSE(contains(log, "pdfTeX warning")) << log;
  EXPECT_EQ(figureBox(log), "410.00 x 261.00") << log;
  if (!commandPresent("latex") || !commandPresent("dvips")) return;
  EXPECT_EQ(figureBox(typeset(dir, "latex", "epspage", latexPage("left.eps", "right.eps"))),
            figureBox(log));
  EXPECT_EQ(std::system(("cd '" + dir + "' && dvips -q epspage.dvi -o epspage.ps").c_str()), 0);
  EXPECT_TRUE(contains(readWholeFile(dir + "/epspage.ps"), "%%BoundingBox: 0 0 410 261\n"));
}

}  // namespace
