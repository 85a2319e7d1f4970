/*
 * Draws pages through a table of functions exported by a module that is loaded when the first page
 * begins. beginPaperPage puts the table and the new page into the canvas, and the drawing calls
 * pass their arguments on through it. They check nothing, so they need a beginPaperPage that
 * returned "" before them and no endPaperPage in between. Choosing a format by file name and
 * naming it work without the module.
 */
#include "platform/paper_canvas.h"

#include <cctype>

#include "platform/module_loader.h"
#include "platform/paper_module.h"

namespace {

// The module's file, next to the program or in its installation's library folder.
constexpr char kModuleFile[] = "kestron-paper.so";

// Stays null after a failed load, so the next page tries again.
const PaperModule* module = nullptr;  // once loaded, for the whole run

// The endings must be in lower case, because only the name's characters are lowered in the
// comparison. PostScript has no entry: it is what remains when none matches.
struct FormatEnding {
  const char* ending;
  PaperFormat format;
};
constexpr FormatEnding kEndings[] = {{".eps", PaperFormat::eps},
                                     {".pdf", PaperFormat::pdf},
                                     {".svg", PaperFormat::svg},
                                     {".png", PaperFormat::png}};

// For "Plot.PDF" and ".pdf" start is 8 - 4 = 4, and ".PDF" is compared lowered. The cast is needed
// because tolower is undefined for negative char values.
bool endsWithIgnoringCase(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  const std::size_t start = name.size() - ending.size();
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[start + i])) != ending[i]) return false;
  }
  return true;
}

// Loads the module at the first page; it stays loaded. "" or why it cannot be.
std::string loadPaperModule() {
  if (module != nullptr) return "";
  const LoadedModule loaded = loadModule(kModuleFile, "paper module", kPaperModuleSymbol);
  // The cast is not checked at run time: the symbol must really be a PaperModule as declared in
  // paper_module.h.
  module = static_cast<const PaperModule*>(loaded.symbol);
  return loaded.fault;
}

}  // namespace

PaperFormat paperFormatOfName(const std::string& name) {
  for (const FormatEnding& entry : kEndings) {
    if (endsWithIgnoringCase(name, entry.ending)) return entry.format;
  }
  return PaperFormat::postScript;
}

// There is no default, so a compiler can warn of a format added without a title.
const char* paperFormatTitle(PaperFormat format) {
  switch (format) {
    case PaperFormat::eps:
      return "EPS";
    case PaperFormat::pdf:
      return "PDF";
    case PaperFormat::svg:
      return "SVG";
    case PaperFormat::png:
      return "PNG";
    case PaperFormat::postScript:
      break;
  }
  return "PostScript";
}

// Returns "" or the reason for the refusal. When the module cannot be loaded, the canvas is left
// as it was.
std::string beginPaperPage(PaperCanvas& canvas, std::ostream& out, PaperFormat format, int width,
                           int height) {
  std::string refusal = loadPaperModule();
  if (!refusal.empty()) return refusal;
  canvas.module = module;
  canvas.page = nullptr;
  return module->beginPage(canvas.page, out, format, width, height);
}

void paperSetTitle(PaperCanvas& canvas, const std::string& title) {
  canvas.module->setTitle(canvas.page, title.c_str());
}

// The page is cleared even when a fault is returned, so the canvas needs a new beginPaperPage
// before it is drawn on again.
std::string endPaperPage(PaperCanvas& canvas) {
  std::string fault = canvas.module->endPage(canvas.page);
  canvas.page = nullptr;
  return fault;
}

void paperMoveTo(PaperCanvas& canvas, double x, double y) {
  canvas.module->moveTo(canvas.page, x, y);
}

void paperLineTo(PaperCanvas& canvas, double x, double y) {
  canvas.module->lineTo(canvas.page, x, y);
}

void paperClosePath(PaperCanvas& canvas) { canvas.module->closePath(canvas.page); }

void paperStroke(PaperCanvas& canvas) { canvas.module->stroke(canvas.page); }

void paperNewPath(PaperCanvas& canvas) { canvas.module->newPath(canvas.page); }

void paperSetLineWidth(PaperCanvas& canvas, double width) {
  canvas.module->setLineWidth(canvas.page, width);
}

// The level is passed on as given, without clamping.
void paperSetGray(PaperCanvas& canvas, double level) { canvas.module->setGray(canvas.page, level); }

void paperSetSymbolFont(PaperCanvas& canvas, double size) {
  canvas.module->setSymbolFont(canvas.page, size);
}

double paperTextWidth(PaperCanvas& canvas, const std::string& text) {
  return canvas.module->textWidth(canvas.page, text.c_str());
}

// Text goes over as a C string, as in paperTextWidth, so a NUL inside it ends both what is
// measured and what is drawn.
void paperShowText(PaperCanvas& canvas, double x, double y, const std::string& text) {
  canvas.module->showText(canvas.page, x, y, text.c_str());
}
