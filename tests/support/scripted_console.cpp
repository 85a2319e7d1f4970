/*
 * Puts string streams in place of the program's console, so a test feeds answers and reads back
 * what was written. A script that runs out throws to the test, and the destructor gives the
 * console back the standard streams. Outputs are compared with files among the fixtures, and
 * folders made for a test are listed here until a test listener removes them.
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
  // Built at the first call, so it does not depend on the order in which statics of other files
  // are set up.
  static std::vector<std::string> folders;
  return folders;
}

class ScratchFolderCleaner : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    // With an error code remove_all reports instead of throwing, so one folder that resists does
    // not keep the others.
    std::error_code ignored;
    for (const std::string& folder : scratchFolders()) std::filesystem::remove_all(folder, ignored);
    scratchFolders().clear();
  }
};

// Registered once, before main() runs the tests.
const bool cleanerInstalled = [] {
  // The listener list takes ownership of the pointer, so nothing here deletes it.
  testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderCleaner);
  return true;
}();

}  // namespace

ScriptedConsole::ScriptedConsole(const std::string& answers, bool terminal) : in_(answers) {
  bindConsole(in_, out_, terminal);
  setEndOfInputHandler(throwEndOfScript);
}

ScriptedConsole::~ScriptedConsole() {
  // in_ and out_ go with this object, so the console must let go of them first.
  bindConsole(std::cin, std::cout, false);
  setEndOfInputHandler(nullptr);
}

// peek() consumes nothing, and an unread empty line still counts as an answer because its newline
// is left.
bool ScriptedConsole::exhausted() { return in_.peek() == std::char_traits<char>::eof(); }

std::string fixturePath(const std::string& name) {
  return std::string(KESTRON_FIXTURES) + "/" + name;
}

testing::AssertionResult equalsRecorded(const std::string& output, const std::string& name) {
  const std::string path = fixturePath(name);
  const char* rerecord = std::getenv("KESTRON_RERECORD");
  if (rerecord && std::string(rerecord) == "1") {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << output;
    // The flush pushes out buffered bytes, so a failed open or write shows here and not after the
    // verdict.
    if (file.flush()) return testing::AssertionSuccess() << "re-recorded " << path;
    return testing::AssertionFailure() << "could not re-record " << path;
  }
  const std::string recorded = readWholeFile(path);
  if (output == recorded) return testing::AssertionSuccess() << "equals " << path;
  // Finds the first differing byte; "abc" against "abcd" gives 3, where substr yields an empty
  // string for the shorter text.
  std::size_t at = 0;
  while (at < output.size() && at < recorded.size() && output[at] == recorded[at]) ++at;
  return testing::AssertionFailure()
         << "differs from " << path << " at byte " << at << " (output " << output.size()
         << " bytes, recorded " << recorded.size() << "); output from there: \""
         << output.substr(at, 120) << "\"; recorded: \"" << recorded.substr(at, 120)
         << "\"\n(scripts/rerecord-outputs records the new outputs and shows the diff)";
}

std::string scratchDirectory() {
  namespace fs = std::filesystem;
  // mkdtemp writes the chosen name over the X's, so it needs this buffer of our own.
  std::string pattern = (fs::temp_directory_path() / "kestron-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (!made) return std::string();
  scratchFolders().emplace_back(made);
  return scratchFolders().back();
}

std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
