#include "platform/paper_canvas.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cctype>
#include <cerrno>
#include <cmath>

#include "platform/file_access.h"

namespace {

constexpr char kUnknownWriteFault[] = "the figure could not be written";
constexpr double kPointsPerInch = 72.0;
constexpr double kPngScale = kPngDotsPerInch / kPointsPerInch;

struct FormatEnding {
  const char* ending;
  PaperFormat format;
};
constexpr FormatEnding kEndings[] = {
    {".pdf", PaperFormat::pdf}, {".svg", PaperFormat::svg}, {".png", PaperFormat::png}};

bool endsWithIgnoringCase(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  const std::size_t start = name.size() - ending.size();
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[start + i])) != ending[i]) return false;
  }
  return true;
}

double pageWidth(int width) { return width + kPaperMarginLeft + kPaperMarginRight; }
double pageHeight(int height) { return height + kPaperMarginBelow + kPaperMarginAbove; }

// cairo's writer: the bytes go to the canvas's stream; the first failure keeps
// the system's error and stops every later write.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  PaperCanvas& canvas = *static_cast<PaperCanvas*>(closure);
  if (canvas.writeFailed) return CAIRO_STATUS_WRITE_ERROR;
  errno = 0;
  canvas.out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
  if (canvas.out->good()) return CAIRO_STATUS_SUCCESS;
  canvas.writeFailed = true;
  canvas.writeError = errno;
  return CAIRO_STATUS_WRITE_ERROR;
}

cairo_surface_t* createSurface(PaperCanvas& canvas, int width, int height) {
  const double w = pageWidth(width);
  const double h = pageHeight(height);
  switch (canvas.format) {
    case PaperFormat::pdf:
      return cairo_pdf_surface_create_for_stream(writeToFile, &canvas, w, h);
    case PaperFormat::svg: {
      cairo_surface_t* surface = cairo_svg_surface_create_for_stream(writeToFile, &canvas, w, h);
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
      return surface;
    }
    case PaperFormat::png:
    case PaperFormat::postScript:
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

// White paper, then PostScript's starting state in the frame's coordinates:
// the corner of the frame at (0, 0), y upward, black lines one point wide.
void preparePage(PaperCanvas& canvas, int height) {
  cairo_t* context = canvas.context;
  if (canvas.format == PaperFormat::png) cairo_scale(context, kPngScale, kPngScale);
  cairo_set_source_rgb(context, 1.0, 1.0, 1.0);
  cairo_paint(context);
  cairo_translate(context, kPaperMarginLeft, height + kPaperMarginAbove);
  cairo_scale(context, 1.0, -1.0);
  paperSetGray(canvas, 0.0);
  paperSetLineWidth(canvas, 1.0);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(context, 10.0);
  useOutlineMetrics(context);
  paperSetSymbolFont(canvas, 10.0);
}

// The first fault of the page: a failed write, else cairo's own status.
std::string pageFault(const PaperCanvas& canvas, cairo_status_t status) {
  if (canvas.writeFailed) return systemReason(canvas.writeError, kUnknownWriteFault);
  if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
  return "";
}

// The context and the surface, finished (a PDF or SVG document is written
// out now); returns the first status that is not success.
cairo_status_t finishPage(PaperCanvas& canvas) {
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
  return status;
}

}  // namespace

PaperFormat paperFormatOfName(const std::string& name) {
  for (const FormatEnding& entry : kEndings) {
    if (endsWithIgnoringCase(name, entry.ending)) return entry.format;
  }
  return PaperFormat::postScript;
}

const char* paperFormatTitle(PaperFormat format) {
  switch (format) {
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

int pngPixelWidth(int width) { return static_cast<int>(std::lround(pageWidth(width) * kPngScale)); }

int pngPixelHeight(int height) {
  return static_cast<int>(std::lround(pageHeight(height) * kPngScale));
}

std::string beginPaperPage(PaperCanvas& canvas, std::ostream& out, PaperFormat format, int width,
                           int height) {
  canvas.format = format;
  canvas.out = &out;
  canvas.writeFailed = false;
  canvas.writeError = 0;
  canvas.surface = createSurface(canvas, width, height);
  canvas.context = cairo_create(canvas.surface);
  const cairo_status_t status = cairo_status(canvas.context);
  if (status == CAIRO_STATUS_SUCCESS) {
    preparePage(canvas, height);
    return "";
  }
  finishPage(canvas);
  return pageFault(canvas, status);
}

void paperSetTitle(PaperCanvas& canvas, const std::string& title) {
  if (canvas.format != PaperFormat::pdf) return;
  cairo_pdf_surface_set_metadata(canvas.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(canvas.surface, CAIRO_PDF_METADATA_CREATOR, "Orvanti");
}

std::string endPaperPage(PaperCanvas& canvas) {
  const cairo_status_t status = finishPage(canvas);
  if (!canvas.writeFailed) {
    // The stream's buffer goes out now: a disk that is full says so here.
    errno = 0;
    canvas.out->flush();
    if (!canvas.out->good()) {
      canvas.writeFailed = true;
      canvas.writeError = errno;
    }
  }
  return pageFault(canvas, status);
}

void paperMoveTo(PaperCanvas& canvas, double x, double y) { cairo_move_to(canvas.context, x, y); }

void paperLineTo(PaperCanvas& canvas, double x, double y) { cairo_line_to(canvas.context, x, y); }

void paperClosePath(PaperCanvas& canvas) { cairo_close_path(canvas.context); }

void paperStroke(PaperCanvas& canvas) { cairo_stroke(canvas.context); }

void paperNewPath(PaperCanvas& canvas) { cairo_new_path(canvas.context); }

void paperSetLineWidth(PaperCanvas& canvas, double width) {
  cairo_set_line_width(canvas.context, width);
}

void paperSetGray(PaperCanvas& canvas, double level) {
  cairo_set_source_rgb(canvas.context, level, level, level);
}

void paperSetSymbolFont(PaperCanvas& canvas, double size) {
  cairo_select_font_face(canvas.context, "Symbol", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(canvas.context, size);
}

double paperTextWidth(PaperCanvas& canvas, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(canvas.context, text.c_str(), &extents);
  return extents.x_advance;
}

void paperShowText(PaperCanvas& canvas, double x, double y, const std::string& text) {
  cairo_t* context = canvas.context;
  // The path is not part of cairo's saved state: a path being built before
  // the label goes on after it, as in PostScript, where show leaves it alone.
  cairo_path_t* path = cairo_copy_path(context);
  cairo_save(context);
  cairo_translate(context, x, y);
  cairo_scale(context, 1.0, -1.0);  // upright glyphs in the upward y of the page
  cairo_move_to(context, 0.0, 0.0);
  cairo_show_text(context, text.c_str());
  cairo_restore(context);
  cairo_new_path(context);
  cairo_append_path(context, path);
  cairo_path_destroy(path);
}
