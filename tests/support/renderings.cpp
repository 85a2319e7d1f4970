#include "support/renderings.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scripted_console.h"

namespace {

// Ink is darker than kInkLevel: the black lines and labels, and the grey
// (half black) curves where they cover whole pixels. Near a pixel of ink the
// other picture must have something darker than kTraceLevel: a rasteriser
// that sets a glyph's or a thin line's edge lighter still shows a trace.
constexpr int kInkLevel = 160;
constexpr int kTraceLevel = 224;

// A folder for the tools' intermediate files, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() : path_(scratchDirectory()) {}
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool toolPresent(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// A binary PGM file (P5, 8 bits), comments allowed in its header.
Raster readPgm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Raster picture;
  std::string magic;
  int values[3] = {};
  file >> magic;
  if (magic != "P5") return picture;
  for (int& value : values) {
    file >> std::ws;
    while (file.peek() == '#') {
      std::string comment;
      std::getline(file, comment);
      file >> std::ws;
    }
    file >> value;
  }
  file.get();  // the one blank after the largest value
  picture.width = values[0];
  picture.height = values[1];
  picture.grey.resize(static_cast<std::size_t>(values[0]) * static_cast<std::size_t>(values[1]));
  file.read(reinterpret_cast<char*>(picture.grey.data()),
            static_cast<std::streamsize>(picture.grey.size()));
  if (!file || values[2] != 255) return Raster{};
  return picture;
}

bool inkAt(const Raster& picture, int x, int y) { return picture.at(x, y) < kInkLevel; }

// A trace of ink in b within one pixel of (x, y).
bool inkNear(const Raster& b, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < b.width && ny < b.height && b.at(nx, ny) < kTraceLevel) {
        return true;
      }
    }
  }
  return false;
}

// Ink of a with no ink near it in b, over the shared area; the first such
// pixel in first (when there is one).
int strayInkOneWay(const Raster& a, const Raster& b, int& firstX, int& firstY) {
  const int width = std::min(a.width, b.width);
  const int height = std::min(a.height, b.height);
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!inkAt(a, x, y) || inkNear(b, x, y)) continue;
      if (count++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  return count;
}

}  // namespace

bool renderingToolsPresent() {
  return toolPresent("gs") && toolPresent("pdftoppm") && toolPresent("rsvg-convert");
}

Raster renderEps(const std::string& path, int dpi) {
  ScratchDirectory scratch;
  const std::string pgm = scratch.path() + "/figure.pgm";
  if (!run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -r" +
           std::to_string(dpi) + " -sDEVICE=pgmraw -sOutputFile=" + quoted(pgm) + " " +
           quoted(path) + " >/dev/null 2>&1")) {
    return Raster{};
  }
  return readPgm(pgm);
}

Raster renderPostScript(const std::string& path, int dpi) {
  // Ghostscript crops only a file that calls itself EPS.
  ScratchDirectory scratch;
  const std::string eps = scratch.path() + "/figure.eps";
  std::string text = readWholeFile(path);
  text = "%!PS-Adobe-2.0 EPSF-2.0" + text.substr(text.find('\n'));
  std::ofstream(eps, std::ios::binary) << text;
  return renderEps(eps, dpi);
}

Raster renderPdf(const std::string& path, int dpi) {
  ScratchDirectory scratch;
  const std::string prefix = scratch.path() + "/figure";
  if (!run("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " " + quoted(path) + " " +
           quoted(prefix) + " >/dev/null 2>&1")) {
    return Raster{};
  }
  return readPgm(prefix + ".pgm");
}

Raster renderSvg(const std::string& path, int dpi) {
  ScratchDirectory scratch;
  const std::string png = scratch.path() + "/figure.png";
  const std::string resolution = std::to_string(dpi);
  if (!run("rsvg-convert -b white -d " + resolution + " -p " + resolution + " -o " + quoted(png) +
           " " + quoted(path) + " >/dev/null 2>&1")) {
    return Raster{};
  }
  return readPng(png);
}

Raster readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Raster picture;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
  image.format = PNG_FORMAT_GRAY;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.grey.resize(PNG_IMAGE_SIZE(image));
  png_color white{255, 255, 255};
  if (png_image_finish_read(&image, &white, picture.grey.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return Raster{};
  }
  return picture;
}

int strayInk(const Raster& a, const Raster& b) {
  int x = 0;
  int y = 0;
  return strayInkOneWay(a, b, x, y) + strayInkOneWay(b, a, x, y);
}

int inkCount(const Raster& picture) {
  int count = 0;
  for (uint8_t level : picture.grey) count += level < kInkLevel ? 1 : 0;
  return count;
}

testing::AssertionResult samePicture(const Raster& a, const Raster& b, int limit) {
  if (a.empty() || b.empty()) return testing::AssertionFailure() << "a picture is missing";
  if (std::abs(a.width - b.width) > 1 || std::abs(a.height - b.height) > 1) {
    return testing::AssertionFailure() << "sizes differ: " << a.width << " x " << a.height
                                       << " and " << b.width << " x " << b.height;
  }
  int ax = -1, ay = -1, bx = -1, by = -1;
  const int first = strayInkOneWay(a, b, ax, ay);
  const int second = strayInkOneWay(b, a, bx, by);
  std::ostringstream report;
  report << first << " stray ink pixels in the first picture (the first at " << ax << ", " << ay
         << "), " << second << " in the second (the first at " << bx << ", " << by << "); "
         << inkCount(a) << " and " << inkCount(b) << " ink pixels in all; limit " << limit;
  if (first + second > limit) return testing::AssertionFailure() << report.str();
  return testing::AssertionSuccess() << report.str();
}
