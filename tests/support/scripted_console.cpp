/*
 * Lets a test play the user: the console reads its answers from one string stream and writes to
 * another, and running out of answers throws instead of leaving the program. Scratch folders are
 * listed as they are made, and a GoogleTest listener registered before main() deletes them after
 * each test.
 */
#include "support/scripted_console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/console.h"

namespace {

[[noreturn]] void throwEndOfScript() { throw EndOfScript{}; }

// The scratch folders made during the running test, removed when it ends
// (passed or failed), so a run of the tests leaves nothing in the temporary folder.
std::vector<std::string>& scratchFolders() {
  static std::vector<std::string> folders;
  return folders;
}

class ScratchFolderCleaner : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    std::error_code ignored;
    for (const std::string& folder : scratchFolders()) std::filesystem::remove_all(folder, ignored);
    scratchFolders().clear();
  }
};

// Registered once, before main() runs the tests.
const bool cleanerInstalled = [] {
  // The listener list takes ownership and deletes the object itself.
  testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderCleaner);
  return true;
}();

}  // namespace

ScriptedConsole::ScriptedConsole(const std::string& answers, bool terminal) : in_(answers) {
  bindConsole(in_, out_, terminal);
  setEndOfInputHandler(throwEndOfScript);
}

// Goes back to the standard streams, not to an earlier script, so two of these must not overlap.
ScriptedConsole::~ScriptedConsole() {
  bindConsole(std::cin, std::cout, false);
  setEndOfInputHandler(nullptr);
}

// Peeks without consuming: a last newline still unread counts as script left over.
bool ScriptedConsole::exhausted() { return in_.peek() == std::char_traits<char>::eof(); }

std::string fixturePath(const std::string& name) {
  return std::string(KESTRON_FIXTURES) + "/" + name;
}

std::string scratchDirectory() {
  namespace fs = std::filesystem;
  // mkdtemp overwrites the six X in place, hence a writable string.
  std::string pattern = (fs::temp_directory_path() / "kestron-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  // On failure the caller gets an empty path and nothing is listed for removal.
  if (!made) return std::string();
  scratchFolders().emplace_back(made);
  return scratchFolders().back();
}

std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
