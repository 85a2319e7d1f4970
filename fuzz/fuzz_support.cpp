/*
 * Gives the fuzz targets a console made of strings and a check for non-finite numbers in what was
 * written. A find aborts the process, which the fuzzer records as a crash. The folder functions
 * act on the current directory, so enterScratchFolder must run before checkAndClearScratchFolder,
 * which empties it.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/console.h"

namespace {

// Leaving by exception is what ends the readers that loop until an answer is acceptable.
[[noreturn]] void throwInputUsedUp() { throw InputUsedUp{}; }

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// "nan" or "inf", in any case, at text[at..at+2].
bool nonFiniteWordAt(const std::string& text, std::size_t at) {
  std::string word = text.substr(at, 3);
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word == "nan" || word == "inf";
}

}  // namespace

FuzzConsole::FuzzConsole(const std::string& bytes) : in(bytes) {
  bindConsole(in, out, false);
  setEndOfInputHandler(throwInputUsedUp);
}

void requireFiniteNumbers(const std::string& text, const char* what) {
  for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
    if (!nonFiniteWordAt(text, at)) continue;
    // A letter on either side makes the match part of a word: "information" passes, "-inf,"
    // aborts.
    bool before = at > 0 && isLetter(text[at - 1]);
    bool after = at + 3 < text.size() && isLetter(text[at + 3]);
    if (before || after) continue;
    std::fprintf(stderr, "non-finite number written in %s: ...%s...\n", what,
                 text.substr(at >= 40 ? at - 40 : 0, 80).c_str());
    std::abort();
  }
}

void breakNonFiniteWords(std::string& text) {
  for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
    if (nonFiniteWordAt(text, at)) text[at + 1] = '_';
  }
}

void enterScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestron-fuzz-XXXXXX").string();
  // mkdtemp writes the final name over the X's in pattern, so chdir enters the folder just made.
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
}

void checkAndClearScratchFolder() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(".", ignored)) {
    if (entry.is_regular_file(ignored)) {
      std::ifstream file(entry.path(), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      requireFiniteNumbers(text, entry.path().c_str());
    }
    // Removal follows the check, so a file that fails it stays in the folder.
    fs::remove_all(entry.path(), ignored);
  }
}
