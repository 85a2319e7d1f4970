/*
 * Compares the text, files and canvas pictures that tests produce with recorded copies, and
 * describes how they differ. An output is first turned into a RecordedForm, which carries its
 * bytes, its comparison and its description, so that checkRecorded treats texts, PNG files, PDF
 * files and canvases alike. That check first holds the output against earlier ones of the same
 * name, then against the recorded copy, and on a mismatch may write NAME.new beside it when
 * KESTRON_RERECORD is 1. Two per-process collections, the outputs checked and the names written,
 * link the calls, so their order matters: the first output under a name is the one later outputs
 * must equal.
 */
#include "support/recorded_outputs.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/screen_canvas.h"
#include "support/renderings.h"
#include "support/scripted_console.h"

namespace {

namespace fs = std::filesystem;

// A longer diff is still read to its end, so that the number of lines left out can be given.
constexpr std::size_t kDiffLinesShown = 80;

// An output as the check sees it: the bytes written as its recorded copy, how
// another copy is compared with it and how their differences are described.
struct RecordedForm {
  // These bytes also serve as the earlier output of the name in outputsChecked and as the contents
  // of NAME.new, so sameAs must accept them as a copy.
  std::string bytes;
  // The output itself is held inside the function; the argument is the other side, a recorded or
  // an earlier copy.
  std::function<bool(const std::string& copy)> sameAs;
  std::function<std::string(const std::string& copy)> differencesFrom;
};

// Only the exact value "1" turns re-recording on; unset, empty or "yes" leaves it off.
bool rerecording() {
  const char* rerecord = std::getenv("KESTRON_RERECORD");
  return rerecord != nullptr && std::string(rerecord) == "1";
}

bool endsWith(const std::string& text, const std::string& ending) {
  // The length is tested first because the unsigned subtraction in the next condition would wrap
  // round for a text shorter than the ending.
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string written(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::string path = folder + "/" + name;
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the path goes to diff or readPng. Binary mode keeps them unaltered.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string commandOutput(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;)
    text.append(block, got);
  // The exit status is not looked at: diff ends with 1 when the texts differ, which is the
  // expected case here.
  pclose(pipe);
  return text;
}

// diff -u of the two texts, cut after its first lines.
std::string unifiedDiff(const std::string& recorded, const std::string& output) {
  const std::string folder = scratchDirectory();
  // The recorded text comes first, so lines marked - are the recorded ones and lines marked + are
  // the output's.
  const std::string diff =
      commandOutput("diff -u --label recorded --label output '" + written(folder, "a", recorded) +
                    "' '" + written(folder, "b", output) + "'");
  std::istringstream lines(diff);
  std::string shown;
  std::size_t count = 0;
  // Counts every line but keeps the first 80: a diff of 100 lines shows 80 and then "... 20 more
  // lines of the diff".
  for (std::string line; std::getline(lines, line); ++count)
    if (count < kDiffLinesShown) shown += line + "\n";
  if (count > kDiffLinesShown)
    shown += "... " + std::to_string(count - kDiffLinesShown) + " more lines of the diff\n";
  return shown;
}

std::string hexLine(const std::string& bytes, std::size_t from) {
  char text[8];
  std::string line;
  // Stops at the end of the bytes, so a last line may be short, and a start at or past the end
  // gives an empty line.
  for (std::size_t i = from; i < std::min(bytes.size(), from + 16); ++i) {
    // Without the cast a byte from 80 up could be negative as a char and would print as ffffff80
    // and the like.
    std::snprintf(text, sizeof text, " %02x", static_cast<unsigned char>(bytes[i]));
    line += text;
  }
  return line + "\n";
}

// When one text is the beginning of the other, the result is the length of the shorter; equal
// texts give their common length.
std::size_t firstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}

// The sizes, the first differing byte (and where it lies, when said) and the
// two lines of 16 bytes from it.
std::string byteDifferences(const std::string& recorded, const std::string& output,
                            const std::string& where = "") {
  const std::size_t at = firstDifference(recorded, output);
  // Rounds down to a multiple of 16: a difference at byte 37 shows the bytes from 32, so both
  // lines start at the same offset.
  const std::size_t line = at / 16 * 16;
  return "recorded " + std::to_string(recorded.size()) + " bytes, output " +
         std::to_string(output.size()) + " bytes; the first difference at byte " +
         std::to_string(at) + where + "; bytes from " + std::to_string(line) +
         ":\n  recorded:" + hexLine(recorded, line) + "  output:  " + hexLine(output, line);
}

// A box around the pixels that differ, and how many they are.
struct PixelDifferences {
  int count = 0;
  // The box starts inside out, with left and top large and right and bottom at -1, so the first
  // pixel added sets all four bounds. Until then the box has no meaning, and said() is for a count
  // above 0.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  void add(int x, int y) {
    ++count;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  std::string said(int width, int height) const {
    return std::to_string(count) + " of " + std::to_string(width * height) +
           " pixels differ, within x " + std::to_string(left) + ".." + std::to_string(right) +
           ", y " + std::to_string(top) + ".." + std::to_string(bottom);
  }
};

std::string sizeSaid(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The grey pixels of two PNG figure files, where they differ.
std::string pictureDifferences(const std::string& recorded, const std::string& output) {
  const std::string folder = scratchDirectory();
  const Raster a = readPng(written(folder, "a.png", recorded));
  const Raster b = readPng(written(folder, "b.png", output));
  // Pictures of different sizes have no pixels to pair, so only the sizes are given.
  if (a.width != b.width || a.height != b.height)
    return "recorded " + sizeSaid(a.width, a.height) + " pixels, output " +
           sizeSaid(b.width, b.height);
  PixelDifferences differences;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) != b.at(x, y)) differences.add(x, y);
  // PNG files are accepted by their bytes, so two files can fail the check though they show the
  // same picture; the byte differences are then the only thing to report.
  if (differences.count == 0)
    return "the same pixels, in other bytes: " + byteDifferences(recorded, output);
  return differences.said(a.width, a.height);
}

// The byte differences of two PDF files, with the object the first lies in.
std::string pdfDifferences(const std::string& recorded, const std::string& output) {
  // Searches backwards from the first difference for the nearest object header. With a line "12 0
  // obj" the match starts after the 12, and the line break before it marks where the number
  // begins, so the text between the two is "12". When either is not found, the plain byte
  // differences are given.
  const std::size_t object = output.rfind(" 0 obj", firstDifference(recorded, output));
  const std::size_t number = object == std::string::npos ? object : output.rfind('\n', object);
  if (number == std::string::npos) return byteDifferences(recorded, output);
  return byteDifferences(recorded, output,
                         ", in object " + output.substr(number + 1, object - number - 1));
}

RecordedForm formOfOutput(const std::string& output, const std::string& name) {
  // The functions capture the output by value, because the form is used after the caller's string
  // may be gone.
  const auto same = [output](const std::string& copy) { return copy == output; };
  // The name's ending is looked at before the contents, since PNG and PDF files may hold zero
  // bytes and would otherwise get the plain byte description. All the forms here accept equal
  // bytes only; the ending changes just the description.
  if (endsWith(name, ".png"))
    return {output, same,
            [output](const std::string& copy) { return pictureDifferences(copy, output); }};
  if (endsWith(name, ".pdf"))
    return {output, same,
            [output](const std::string& copy) { return pdfDifferences(copy, output); }};
  // A zero byte marks the output as binary, for which a diff by lines would say little.
  if (output.find('\0') != std::string::npos)
    return {output, same,
            [output](const std::string& copy) { return byteDifferences(copy, output); }};
  return {output, same, [output](const std::string& copy) { return unifiedDiff(copy, output); }};
}

// ---- The canvas as a PNG file in the standard palette -------------------------------

constexpr unsigned char kPalette[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};

// The pixels are stored in full colour, three bytes each, so canvasOfPng has to find the palette
// index again from the colour. An empty string means that the encoding failed.
std::string canvasPng(const CanvasPixels& canvas) {
  std::vector<unsigned char> rgb;
  rgb.reserve(canvas.indices.size() * 3);
  for (unsigned char index : canvas.indices)
    rgb.insert(rgb.end(), kPalette[index % 16], kPalette[index % 16] + 3);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kCanvasWidth;
  image.height = kCanvasHeight;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no memory given, this call only works out the size; the second call writes the file into
  // a buffer of that size.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
  bytes.resize(size);
  return bytes;
}

// Only an exact match counts; -1 stands for a colour outside the palette.
int paletteIndex(const unsigned char* rgb) {
  for (int index = 0; index < 16; ++index)
    if (std::equal(rgb, rgb + 3, kPalette[index])) return index;
  return -1;
}

// The palette indices of a recorded canvas; empty when the copy is not a PNG
// file of the canvas's size in the palette.
CanvasPixels canvasOfPng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  // Set after the header has been read, which fills in the image's own format, and before
  // PNG_IMAGE_SIZE, which depends on it: three bytes a pixel are then reserved and delivered.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  if (!read || image.width != kCanvasWidth || image.height != kCanvasHeight) return {};
  CanvasPixels canvas;
  for (std::size_t at = 0; at < rgb.size(); at += 3) {
    const int index = paletteIndex(&rgb[at]);
    if (index < 0) return {};
    canvas.indices.push_back(static_cast<unsigned char>(index));
  }
  return canvas;
}

std::string canvasDifferences(const CanvasPixels& recorded, const CanvasPixels& output) {
  // canvasOfPng returns no pixels for a copy it can't use, which shows up here as a different
  // size.
  if (recorded.indices.size() != output.indices.size())
    return "the recorded copy is not a " + sizeSaid(kCanvasWidth, kCanvasHeight) +
           " PNG file in the standard palette";
  PixelDifferences differences;
  std::string first;
  for (std::size_t at = 0; at < output.indices.size(); ++at) {
    if (recorded.indices[at] == output.indices[at]) continue;
    // The indices run row by row, so place 3 * kCanvasWidth + 5 is the pixel (5, 3).
    const int x = static_cast<int>(at % kCanvasWidth);
    const int y = static_cast<int>(at / kCanvasWidth);
    if (differences.count == 0)
      first = "; the first at (" + std::to_string(x) + ", " + std::to_string(y) + "): colour " +
              std::to_string(recorded.indices[at]) + " recorded, " +
              std::to_string(output.indices[at]) + " drawn";
    differences.add(x, y);
  }
  return differences.said(kCanvasWidth, kCanvasHeight) + first;
}

// Unlike a PNG figure file, a canvas is compared by its decoded pixels, so a copy compressed
// differently still matches.
RecordedForm formOfCanvas(const CanvasPixels& canvas) {
  return {
      canvasPng(canvas), [canvas](const std::string& copy) { return canvasOfPng(copy) == canvas; },
      [canvas](const std::string& copy) { return canvasDifferences(canvasOfPng(copy), canvas); }};
}

// ---- The check ----------------------------------------------------------------------

// The outputs checked so far in this test program, by name, and the names whose
// NAME.new it wrote.
std::map<std::string, std::string>& outputsChecked() {
  // Lives as long as the process: outputs of another test process are not seen here, only through
  // the NAME.new it left.
  static std::map<std::string, std::string> outputs;
  return outputs;
}
std::set<std::string>& copiesWritten() {
  static std::set<std::string> names;
  return names;
}

// Tests existence only; the contents are read separately.
bool readable(const std::string& path) { return fs::exists(path); }

// Written whole or not at all, so that tests running at once that write the
// same NAME.new never leave half a file.
bool writeBeside(const std::string& path, const std::string& bytes) {
  // The process number keeps tests running at once from writing to the same partial file. It lies
  // in the folder of the final name, so the rename stays within one directory.
  const std::string partial = path + ".part" + std::to_string(getpid());
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << bytes;
    // A folder that could not be made or a file that could not be opened or written ends here,
    // before the rename can replace an existing NAME.new.
    if (!file.flush()) return false;
  }
  fs::rename(partial, path, error);
  return !error;
}

const char kHint[] =
    "\n(scripts/rerecord-outputs re-records the outputs, shows the differences and, when asked, "
    "puts the new copies in place)";

// Outputs checked earlier under the same name must be the same: on every
// thread setting a run writes the same bytes.
testing::AssertionResult agreesWithEarlierOutputs(const RecordedForm& form, const std::string& name,
                                                  const std::string& fresh) {
  const auto earlier = outputsChecked().find(name);
  if (earlier == outputsChecked().end()) {
    // The first output is remembered whether or not it equals the recorded copy, which is compared
    // only later.
    outputsChecked().emplace(name, form.bytes);
  } else if (!form.sameAs(earlier->second)) {
    std::error_code ignored;
    // Takes back the copy this process wrote from the earlier output, so that no disputed version
    // is left to be put in place.
    if (copiesWritten().contains(name)) fs::remove(fresh, ignored);
    return testing::AssertionFailure()
           << "differs from the output checked before under the name " << name
           << " in this test (nothing is re-recorded from outputs that disagree):\n"
           << form.differencesFrom(earlier->second);
  }
  // A NAME.new that another test of this run wrote from a different output.
  if (rerecording() && !copiesWritten().contains(name) && readable(fresh) &&
      !form.sameAs(readWholeFile(fresh)))
    return testing::AssertionFailure()
           << "differs from " << fresh << ", written by another test of this run (or left by "
           << "an earlier run: scripts/rerecord-outputs removes them before it runs):\n"
           << form.differencesFrom(readWholeFile(fresh));
  return testing::AssertionSuccess();
}

testing::AssertionResult checkRecorded(const RecordedForm& form, const std::string& name) {
  const std::string path = fixturePath(name);
  const std::string fresh = path + ".new";
  // Comes before the comparison with the recorded copy, so an output that passes is remembered too
  // and a later one under its name is still held against it.
  if (testing::AssertionResult agreed = agreesWithEarlierOutputs(form, name, fresh); !agreed)
    return agreed;
  const bool recorded = readable(path);
  const std::string copy = recorded ? readWholeFile(path) : std::string();
  if (recorded && form.sameAs(copy)) return testing::AssertionSuccess() << "equals " << path;
  testing::AssertionResult failure = testing::AssertionFailure();
  if (recorded)
    failure << "differs from " << path << ":\n" << form.differencesFrom(copy);
  else
    failure << "has no recorded copy " << path;
  // Re-recording never turns a mismatch into a success: the test fails even after NAME.new has
  // been written.
  if (!rerecording()) return failure << kHint;
  // An output that gets here agrees with the earlier one of its name, so the copy need not be
  // written again.
  if (copiesWritten().contains(name)) return failure << "\n(written as " << fresh << ")";
  if (!writeBeside(fresh, form.bytes)) return failure << "\ncould not write " << fresh;
  copiesWritten().insert(name);
  return failure << "\nre-recorded as " << fresh << kHint;
}

}  // namespace

testing::AssertionResult equalsRecorded(const std::string& output, const std::string& name) {
  return checkRecorded(formOfOutput(output, name), name);
}

CanvasPixels canvasPixels() {
  CanvasPixels canvas;
  canvas.indices.reserve(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight);
  // Row by row from the top, the order that canvasPng and canvasDifferences rely on.
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x)
      canvas.indices.push_back(static_cast<unsigned char>(canvasPixel(x, y)));
  return canvas;
}

testing::AssertionResult equalsRecordedCanvas(const CanvasPixels& canvas, const std::string& name) {
  return checkRecorded(formOfCanvas(canvas), name);
}

int recordedFileCount(const std::string& folder, const std::string& prefix,
                      const std::string& ending) {
  int count = 0;
  std::error_code error;
  // With the error code given, a folder that is missing or can't be opened yields no entries and
  // so the count 0, not an exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(fixturePath(folder), error)) {
    const std::string file = entry.path().filename().string();
    // The name must end in the given ending, so with ".png" a waiting "a.png.new" is not counted.
    if (file.rfind(prefix, 0) == 0 && endsWith(file, ending)) ++count;
  }
  return count;
}
