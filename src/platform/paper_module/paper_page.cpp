// The PDF, SVG and PNG pages drawn with cairo: the module that paper_module.h
// describes, loaded at the first such figure.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/paper_module.h"

namespace {

constexpr char kUnknownWriteFault[] = "the figure could not be written";

// A page: the stream its file is written to, cairo's surface and context,
// the PDF document held back until it is complete (pdfBytes), and the first
// failed write's error.
}  // namespace

struct PaperPage {
  PaperFormat format = PaperFormat::pdf;
  std::ostream* out = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;
  std::string pdfBytes;
  int writeError = 0;
  bool writeFailed = false;
};

namespace {

// cairo's writer: the bytes go to the canvas's stream; the first failure keeps
// the system's error and stops every later write.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  PaperPage& canvas = *static_cast<PaperPage*>(closure);
  if (canvas.writeFailed) return CAIRO_STATUS_WRITE_ERROR;
  errno = 0;
  canvas.out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
  if (canvas.out->good()) return CAIRO_STATUS_SUCCESS;
  canvas.writeFailed = true;
  canvas.writeError = errno;
  return CAIRO_STATUS_WRITE_ERROR;
}

// cairo's writer of a PDF document: the bytes are kept until the document is
// complete, then amended and written out as the page is finished.
cairo_status_t keepPdfBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<PaperPage*>(closure)->pdfBytes.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The creation date a PDF document records: that of SOURCE_DATE_EPOCH (whole
// seconds since 1970, UTC) when it is set, as the tools of reproducible builds
// set it, else none at all, so that the same figure is the same file in every
// run. A value that is not such a number counts as unset.
std::string pdfCreationDate() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch < '0' || *epoch > '9') return "";
  char* end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(epoch, &end, 10);
  if (errno != 0 || *end != '\0') return "";
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  char date[32];
  if (gmtime_r(&time, &utc) == nullptr || utc.tm_year > 9999 - 1900) return "";
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return date;
}

// Amends cairo's PDF document in place, each amendment the same number of
// bytes, so that every offset in its cross-reference table stays right.
// - The page's transparency group goes (as blanks): the figure is opaque
//   strokes and text on white, which the group does not change, and pdfTeX
//   warns of a page that takes two pages with such groups, as two figures side
//   by side do.
// - A creation date written without its "D:" prefix (cairo 1.16 writes a
//   given date so) gets it, in the room of two blanks of the indent.
void amendPdfDocument(std::string& bytes) {
  const std::string group =
      "   /Group <<\n      /Type /Group\n      /S /Transparency\n      /I true\n"
      "      /CS /DeviceRGB\n   >>\n";
  const std::size_t pageAt = bytes.find("<< /Type /Page %");
  const std::size_t groupAt = bytes.find(group, pageAt);
  if (pageAt != std::string::npos && groupAt < bytes.find("endobj", pageAt)) {
    bytes.replace(groupAt, group.size(), std::string(group.size() - 1, ' ') + "\n");
  }
  const std::string date = "\n   /CreationDate (";
  const std::size_t dateAt = bytes.find(date);
  if (dateAt == std::string::npos || dateAt + date.size() >= bytes.size()) return;
  const char first = bytes[dateAt + date.size()];
  if (first >= '0' && first <= '9') bytes.replace(dateAt, date.size(), "\n /CreationDate (D:");
}

cairo_surface_t* createSurface(PaperPage& canvas, int width, int height) {
  const double w = paperPageWidth(width);
  const double h = paperPageHeight(height);
  switch (canvas.format) {
    case PaperFormat::pdf: {
      cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(keepPdfBytes, &canvas, w, h);
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE,
                                     pdfCreationDate().c_str());
      return surface;
    }
    case PaperFormat::svg: {
      cairo_surface_t* surface = cairo_svg_surface_create_for_stream(writeToFile, &canvas, w, h);
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
      return surface;
    }
    case PaperFormat::png:
    case PaperFormat::postScript:
    case PaperFormat::eps:
      break;
  }
  return cairo_image_surface_create(CAIRO_FORMAT_RGB24, pngPixelWidth(width),
                                    pngPixelHeight(height));
}

// Outline metrics, as a PostScript interpreter takes them: no hinting moves
// a glyph or rounds its advance.
void useOutlineMetrics(cairo_t* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(context, options);
  cairo_font_options_destroy(options);
}

void selectSymbolFont(cairo_t* context, double size) {
  cairo_select_font_face(context, "Symbol", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(context, size);
}

// White paper, then PostScript's starting state in the frame's coordinates:
// the corner of the frame at (0, 0), y upward, black lines one point wide.
void preparePage(PaperPage& canvas, int height) {
  cairo_t* context = canvas.context;
  if (canvas.format == PaperFormat::png) cairo_scale(context, kPngScale, kPngScale);
  cairo_set_source_rgb(context, 1.0, 1.0, 1.0);
  cairo_paint(context);
  cairo_translate(context, kPaperMarginLeft, height + kPaperMarginAbove);
  cairo_scale(context, 1.0, -1.0);
  cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
  cairo_set_line_width(context, 1.0);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(context, 10.0);
  useOutlineMetrics(context);
  selectSymbolFont(context, 10.0);
}

// The first fault of the page: a failed write, else cairo's own status.
std::string pageFault(const PaperPage& canvas, cairo_status_t status) {
  if (canvas.writeFailed) {
    return canvas.writeError != 0 ? std::strerror(canvas.writeError) : kUnknownWriteFault;
  }
  if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
  return "";
}

// The context and the surface, finished (a PDF or SVG document is written
// out now); returns the first status that is not success.
cairo_status_t finishPage(PaperPage& canvas) {
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  if (canvas.context != nullptr) {
    status = cairo_status(canvas.context);
    cairo_destroy(canvas.context);
    canvas.context = nullptr;
  }
  if (canvas.surface == nullptr) return status;
  if (status == CAIRO_STATUS_SUCCESS && canvas.format == PaperFormat::png) {
    status = cairo_surface_write_to_png_stream(canvas.surface, writeToFile, &canvas);
  }
  cairo_surface_finish(canvas.surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(canvas.surface);
  cairo_surface_destroy(canvas.surface);
  canvas.surface = nullptr;
  if (status == CAIRO_STATUS_SUCCESS && canvas.format == PaperFormat::pdf) {
    amendPdfDocument(canvas.pdfBytes);
    status = writeToFile(&canvas, reinterpret_cast<const unsigned char*>(canvas.pdfBytes.data()),
                         static_cast<unsigned int>(canvas.pdfBytes.size()));
  }
  return status;
}

std::string beginPage(PaperPage*& page, std::ostream& out, PaperFormat format, int width,
                      int height) {
  PaperPage* canvas = new PaperPage;
  canvas->format = format;
  canvas->out = &out;
  canvas->surface = createSurface(*canvas, width, height);
  canvas->context = cairo_create(canvas->surface);
  const cairo_status_t status = cairo_status(canvas->context);
  if (status == CAIRO_STATUS_SUCCESS) {
    preparePage(*canvas, height);
    page = canvas;
    return "";
  }
  finishPage(*canvas);
  std::string fault = pageFault(*canvas, status);
  delete canvas;
  return fault;
}

void setTitle(PaperPage* page, const char* title) {
  if (page->format != PaperFormat::pdf) return;
  cairo_pdf_surface_set_metadata(page->surface, CAIRO_PDF_METADATA_TITLE, title);
  cairo_pdf_surface_set_metadata(page->surface, CAIRO_PDF_METADATA_CREATOR, "Orvanti");
}

std::string endPage(PaperPage* page) {
  const cairo_status_t status = finishPage(*page);
  if (!page->writeFailed) {
    // The stream's buffer goes out now: a disk that is full says so here.
    errno = 0;
    page->out->flush();
    if (!page->out->good()) {
      page->writeFailed = true;
      page->writeError = errno;
    }
  }
  std::string fault = pageFault(*page, status);
  delete page;
  return fault;
}

void moveTo(PaperPage* page, double x, double y) { cairo_move_to(page->context, x, y); }

void lineTo(PaperPage* page, double x, double y) { cairo_line_to(page->context, x, y); }

void closePath(PaperPage* page) { cairo_close_path(page->context); }

void stroke(PaperPage* page) { cairo_stroke(page->context); }

void newPath(PaperPage* page) { cairo_new_path(page->context); }

void setLineWidth(PaperPage* page, double width) { cairo_set_line_width(page->context, width); }

void setGray(PaperPage* page, double level) {
  cairo_set_source_rgb(page->context, level, level, level);
}

void setSymbolFont(PaperPage* page, double size) { selectSymbolFont(page->context, size); }

double textWidth(PaperPage* page, const char* text) {
  cairo_text_extents_t extents;
  cairo_text_extents(page->context, text, &extents);
  return extents.x_advance;
}

void showText(PaperPage* page, double x, double y, const char* text) {
  cairo_t* context = page->context;
  // The path is not part of cairo's saved state: a path being built before
  // the label goes on after it, as in PostScript, where show leaves it alone.
  cairo_path_t* path = cairo_copy_path(context);
  cairo_save(context);
  cairo_translate(context, x, y);
  cairo_scale(context, 1.0, -1.0);  // upright glyphs in the upward y of the page
  cairo_move_to(context, 0.0, 0.0);
  cairo_show_text(context, text);
  cairo_restore(context);
  cairo_new_path(context);
  cairo_append_path(context, path);
  cairo_path_destroy(path);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const PaperModule kestronPaperModule = {
    beginPage, setTitle,     endPage, moveTo,        lineTo,    closePath, stroke,
    newPath,   setLineWidth, setGray, setSymbolFont, textWidth, showText,
};
