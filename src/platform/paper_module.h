#pragma once
// The part of the figure files that needs cairo (the PDF, SVG and PNG pages)
// is a module of its own, loaded by the program at its first such figure:
// cairo and the libraries under it (pixman, fontconfig, FreeType, X's) are
// not loaded at start-up, which keeps the banner quick. The program reaches
// the module through this table only (paper_canvas.h says what each does).

#include <ostream>
#include <string>

#include "platform/paper_canvas.h"

struct PaperPage;  // the module's own: the cairo surface and context

struct PaperModule {
  // A new page written to out; "" and page set, or cairo's reason.
  std::string (*beginPage)(PaperPage*& page, std::ostream& out, PaperFormat format, int width,
                           int height);
  void (*setTitle)(PaperPage* page, const char* title);
  // Ends the page, writes it out and frees it; "" or the reason.
  std::string (*endPage)(PaperPage* page);
  void (*moveTo)(PaperPage* page, double x, double y);
  void (*lineTo)(PaperPage* page, double x, double y);
  void (*closePath)(PaperPage* page);
  void (*stroke)(PaperPage* page);
  void (*newPath)(PaperPage* page);
  void (*setLineWidth)(PaperPage* page, double width);
  void (*setGray)(PaperPage* page, double level);
  void (*setSymbolFont)(PaperPage* page, double size);
  double (*textWidth)(PaperPage* page, const char* text);
  void (*showText)(PaperPage* page, double x, double y, const char* text);
};

// The name under which the module exports its table (a PaperModule object).
constexpr char kPaperModuleSymbol[] = "kestronPaperModule";
