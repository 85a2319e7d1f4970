#include "support/scripted_console.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/console.h"

namespace {

[[noreturn]] void throwEndOfScript() { throw EndOfScript{}; }

}  // namespace

ScriptedConsole::ScriptedConsole(const std::string& answers) : in_(answers) {
  bindConsole(in_, out_, false);
  setEndOfInputHandler(throwEndOfScript);
}

ScriptedConsole::~ScriptedConsole() {
  bindConsole(std::cin, std::cout, false);
  setEndOfInputHandler(nullptr);
}

bool ScriptedConsole::exhausted() { return in_.peek() == std::char_traits<char>::eof(); }

std::string fixturePath(const std::string& name) {
  return std::string(KESTRON_FIXTURES) + "/" + name;
}

std::string scratchDirectory() {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "kestron-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
