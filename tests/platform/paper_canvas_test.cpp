// The cairo pages: the format a name chooses, the page size, one figure drawn
// both as PostScript text and through the page's operations, and the faults
// of a stream that cannot be written and of cairo's own.
#include "platform/paper_canvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/renderings.h"
#include "support/scripted_console.h"

namespace {

TEST(PaperCanvasTest, NameEndingChoosesTheFormat) {
  const struct {
    const char* name;
    PaperFormat format;
  } cases[] = {
      {"fig.pdf", PaperFormat::pdf},           {"FIG.PDF", PaperFormat::pdf},
      {"a/b/Fig.Pdf", PaperFormat::pdf},       {"slide.svg", PaperFormat::svg},
      {"slide.SVG", PaperFormat::svg},         {"web.png", PaperFormat::png},
      {"web.pNg", PaperFormat::png},           {"fig.ps", PaperFormat::postScript},
      {"fig", PaperFormat::postScript},        {"pdf", PaperFormat::postScript},
      {"fig.pdf.ps", PaperFormat::postScript}, {"fig.pdfx", PaperFormat::postScript},
      {"fig.pd", PaperFormat::postScript},     {"fig.tex", PaperFormat::postScript},
      {"fig_pdf", PaperFormat::postScript},    {"fig.pdf ", PaperFormat::postScript},
      {"fig.eps", PaperFormat::eps},           {"Fig.EPS", PaperFormat::eps},
      {"fig.eps.ps", PaperFormat::postScript}, {"eps", PaperFormat::postScript},
  };
  for (const auto& c : cases) EXPECT_EQ(paperFormatOfName(c.name), c.format) << c.name;
}

TEST(PaperCanvasTest, PngPageIsTheBoundingBoxAtThreeHundredDotsPerInch) {
  // 340 x 226 points (12 x 8 cm) with the margins: 410 x 261 points.
  EXPECT_EQ(pngPixelWidth(340), 1708);   // 1708.33
  EXPECT_EQ(pngPixelHeight(226), 1088);  // 1087.5
  // The largest frame, 382 x 270 points: 452 x 305 points.
  EXPECT_EQ(pngPixelWidth(382), 1883);   // 1883.33
  EXPECT_EQ(pngPixelHeight(270), 1271);  // 1270.83
}

// One drawing operation of the fixture figure, written both ways.
struct Operation {
  enum Kind { move, line, close, stroke, width, gray, label } kind;
  double x = 0.0;
  double y = 0.0;
  std::string text;
};

// A frame of 200 x 100 points with a tick and its label under it, a label
// left of a tick, a thin grey zigzag, a vertical line of width 0.5 and the
// frequency label "3p/4" (three quarters pi).
std::vector<Operation> fixtureFigure() {
  using K = Operation::Kind;
  return {
      {K::move, 0, 0, ""},          {K::line, 0, 100, ""},       {K::line, 200, 100, ""},
      {K::line, 200, 0, ""},        {K::close, 0, 0, ""},        {K::stroke, 0, 0, ""},
      {K::move, 100, 0, ""},        {K::line, 100, 5, ""},       {K::stroke, 0, 0, ""},
      {K::label, 100, -20, "3p/4"}, {K::move, 0, 50, ""},        {K::line, 5, 50, ""},
      {K::stroke, 0, 0, ""},        {K::label, -15, 48, "-0.5"}, {K::width, 0.5, 0, ""},
      {K::gray, 0.5, 0, ""},        {K::move, 0, 10, ""},        {K::line, 50, 90, ""},
      {K::line, 100, 10, ""},       {K::line, 150, 90, ""},      {K::stroke, 0, 0, ""},
      {K::gray, 0, 0, ""},          {K::move, 170, 0, ""},       {K::line, 170, 100, ""},
      {K::stroke, 0, 0, ""},
  };
}

std::string postScriptOf(const std::vector<Operation>& figure) {
  std::ostringstream text;
  text << "%!PS-Adobe-2.0\n%%BoundingBox:125  535  395  670\n160  560 translate\n"
          "/Symbol findfont\n10 scalefont  setfont\n";
  for (const Operation& op : figure) {
    switch (op.kind) {
      case Operation::move:
        text << op.x << ' ' << op.y << " moveto\n";
        break;
      case Operation::line:
        text << op.x << ' ' << op.y << " lineto\n";
        break;
      case Operation::close:
        text << "closepath\n";
        break;
      case Operation::stroke:
        text << "stroke\n";
        break;
      case Operation::width:
        text << op.x << " setlinewidth\n";
        break;
      case Operation::gray:
        text << op.x << " setgray\n";
        break;
      case Operation::label:
        text << op.x << ' ' << op.y << " moveto (" << op.text << ") show\n";
        break;
    }
  }
  text << "showpage\n";
  return text.str();
}

void draw(PaperCanvas& canvas, const std::vector<Operation>& figure) {
  for (const Operation& op : figure) {
    switch (op.kind) {
      case Operation::move:
        paperMoveTo(canvas, op.x, op.y);
        break;
      case Operation::line:
        paperLineTo(canvas, op.x, op.y);
        break;
      case Operation::close:
        paperClosePath(canvas);
        break;
      case Operation::stroke:
        paperStroke(canvas);
        break;
      case Operation::width:
        paperSetLineWidth(canvas, op.x);
        break;
      case Operation::gray:
        paperSetGray(canvas, op.x);
        break;
      case Operation::label:
        paperShowText(canvas, op.x, op.y, op.text);
        break;
    }
  }
}

std::string drawnFile(const std::string& folder, const char* name,
                      const std::vector<Operation>& figure) {
  PaperCanvas canvas;
  const std::string path = folder + "/" + name;
  std::ofstream file(path, std::ios::binary);
  EXPECT_EQ(beginPaperPage(canvas, file, paperFormatOfName(path), 200, 100), "");
  draw(canvas, figure);
  EXPECT_EQ(endPaperPage(canvas), "");
  return path;
}

TEST(PaperCanvasTest, PagesShowThePostScriptPicture) {
  if (!renderingToolsPresent()) GTEST_SKIP() << "gs, pdftoppm or rsvg-convert is missing";
  const std::string folder = scratchDirectory();
  std::ofstream(folder + "/fig.ps") << postScriptOf(fixtureFigure());
  const Raster reference = renderPostScript(folder + "/fig.ps", 150);
  ASSERT_FALSE(reference.empty());
  const std::vector<Operation> figure = fixtureFigure();
  EXPECT_TRUE(
      samePicture(reference, renderPdf(drawnFile(folder, "fig.pdf", figure), 150), kStrayInkLimit));
  EXPECT_TRUE(
      samePicture(reference, renderSvg(drawnFile(folder, "fig.svg", figure), 150), kStrayInkLimit));
  const Raster png = readPng(drawnFile(folder, "fig.png", figure));
  EXPECT_EQ(png.width, pngPixelWidth(200));
  EXPECT_EQ(png.height, pngPixelHeight(100));
  EXPECT_TRUE(samePicture(renderPostScript(folder + "/fig.ps", 300), png, kStrayInkLimitPng));
}

// The comparison sees the faults it is there for: a label missing, a label
// set otherwise, a line moved by one point.
TEST(PaperCanvasTest, PictureWithAFaultIsNotTheSame) {
  if (!renderingToolsPresent()) GTEST_SKIP() << "gs, pdftoppm or rsvg-convert is missing";
  const std::string folder = scratchDirectory();
  std::ofstream(folder + "/fig.ps") << postScriptOf(fixtureFigure());
  const Raster reference = renderPostScript(folder + "/fig.ps", 150);
  std::vector<Operation> noLabel = fixtureFigure();
  noLabel.erase(noLabel.begin() + 13);  // "-0.5"
  std::vector<Operation> otherLabel = fixtureFigure();
  otherLabel[9].text = "3/4";  // pi left out
  std::vector<Operation> moved = fixtureFigure();
  for (int i = 22; i <= 23; ++i) moved[static_cast<std::size_t>(i)].x += 1.0;  // the black line
  const std::pair<const char*, const std::vector<Operation>*> faults[] = {
      {"no-label.pdf", &noLabel}, {"other-label.pdf", &otherLabel}, {"moved.pdf", &moved}};
  for (const auto& [name, figure] : faults) {
    EXPECT_FALSE(
        samePicture(reference, renderPdf(drawnFile(folder, name, *figure), 150), kStrayInkLimit))
        << name;
  }
}

TEST(PaperCanvasTest, LabelWidthIsTheSymbolFaceAdvance) {
  std::ostringstream bytes;
  PaperCanvas canvas;
  ASSERT_EQ(beginPaperPage(canvas, bytes, PaperFormat::pdf, 100, 100), "");
  // Standard Symbols PS: digits 500, the period 250, the minus sign 549,
  // pi 549 thousandths of the size.
  EXPECT_NEAR(paperTextWidth(canvas, "0.5"), 12.5, 1e-6);
  EXPECT_NEAR(paperTextWidth(canvas, "-1"), 10.49, 1e-6);
  EXPECT_NEAR(paperTextWidth(canvas, "p"), 5.49, 1e-6);
  EXPECT_EQ(endPaperPage(canvas), "");
  EXPECT_EQ(bytes.str().rfind("%PDF-", 0), 0u);
}

// A stream that cannot take the page (a full disk) gives the system's reason,
// whether cairo's own writes meet it or the flush at the end.
TEST(PaperCanvasTest, StreamThatCannotBeWrittenGivesTheReason) {
  for (PaperFormat format : {PaperFormat::pdf, PaperFormat::svg, PaperFormat::png}) {
    std::ofstream full("/dev/full", std::ios::binary);
    ASSERT_TRUE(full.is_open());
    PaperCanvas canvas;
    ASSERT_EQ(beginPaperPage(canvas, full, format, 100, 100), "");
    draw(canvas, fixtureFigure());
    EXPECT_EQ(endPaperPage(canvas), "No space left on device") << paperFormatTitle(format);
  }
}

TEST(PaperCanvasTest, CairoFaultIsReportedWithItsReason) {
  // A page far too large for an image surface: cairo refuses it.
  std::ostringstream bytes;
  PaperCanvas canvas;
  EXPECT_EQ(beginPaperPage(canvas, bytes, PaperFormat::png, 30000, 30000),
            "invalid value (typically too big) for the size of the input (surface, pattern, etc.)");
  EXPECT_EQ(canvas.page, nullptr);
}

}  // namespace
