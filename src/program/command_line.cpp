#include "program/command_line.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "numeric/random.h"
#include "platform/file_access.h"

namespace {

const char* const kUsageText[] = {
    "Usage: kestron [--help | --version | [--record FILE] [--seed N]]",
    "",
    "KESTRON investigates band-limited autoregressive processes: it specifies ARMA",
    "models, generates ordinary and band-limited samples or reads a series from a",
    "text file, plots the data, the periodogram and spectra, fits autoregressive",
    "models by Yule-Walker and runs Monte-Carlo trials.",
    "",
    "Without arguments it shows its menus on the console and reads the answers,",
    "one per line, from standard input; a file of answers can be replayed:",
    "    kestron < examples/first-session.txt",
    "",
    "  --record FILE  append every answer line to FILE as it is read; the file",
    "                 replays the session: kestron < FILE",
    "  --seed N       start the generator from seed N (0 to 714024) in place of",
    "                 365; the seed column of a trials table (a log named .csv)",
    "                 regenerates that trial's sample from the data dialogue",
    "  -h, --help     show this text and end",
    "  --version      show the version and end",
    "",
};

// An installed program finds its documentation folder at this path from its
// own folder (bin/../share/doc/kestron); a program run where it was built
// names the source folder instead.
const char* const kInstalledDocumentation = KESTRON_INSTALLED_DOCS;

// The line that says where the guide is: in the installed documentation when
// the program runs from an installation that holds the guide, else in the
// source folder the program was built from.
std::string guideLine() {
  const std::string folder = executableFolder();
  if (!folder.empty()) {
    std::error_code error;
    const std::filesystem::path docs = std::filesystem::weakly_canonical(
        std::filesystem::path(folder) / kInstalledDocumentation, error);
    if (!error && std::filesystem::is_regular_file(docs / "docs" / "guide.md", error)) {
      return "The guide: docs/guide.md in the documentation folder, " + docs.string() + ";";
    }
  }
  return "The guide: docs/guide.md in the source folder, " KESTRON_SOURCE_DIR ";";
}

}  // namespace

namespace {

constexpr std::string_view kRecordOption = "--record";
constexpr std::string_view kSeedOption = "--seed";

// The seed of text: a whole number of digits only, from 0 to kLargestSeed; -1 for anything else.
int32_t seedOf(std::string_view text) {
  if (text.empty() || text.size() > 7) return -1;
  int32_t seed = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    seed = 10 * seed + (c - '0');
  }
  return seed <= kLargestSeed ? seed : -1;
}

// The value of the option at argv[i], given as "NAME VALUE" or "NAME=VALUE":
// true when argv[i] is that option, with value (null when none follows) and i
// on its last argument.
bool optionValue(std::string_view name, int argc, const char* const argv[], int& i,
                 const char*& value) {
  const std::string_view argument = argv[i];
  if (argument == name) {
    value = i + 1 < argc ? argv[++i] : nullptr;
    return true;
  }
  if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
      argument[name.size()] == '=') {
    value = argv[i] + name.size() + 1;
    return true;
  }
  return false;
}

// The record file of "--record FILE" (apart) or "--record=FILE"; value is null
// when no file follows. An empty name given apart, or a second record file, is unknown.
void readRecordFile(bool apart, const char* value, CommandLine& line) {
  if (!line.recordFile.empty() || (apart && value != nullptr && *value == '\0')) {
    line.request = CommandLineRequest::unknown;
  } else if (value == nullptr || *value == '\0') {
    line.request = CommandLineRequest::recordWithoutFile;
  } else {
    line.recordFile = value;
  }
}

// The seed of "--seed N" or "--seed=N"; value is null when no N follows. A second seed is unknown.
void readSeed(const char* value, CommandLine& line) {
  if (line.seedGiven) {
    line.request = CommandLineRequest::unknown;
    return;
  }
  line.seedGiven = true;
  line.seedText = value != nullptr ? value : "";
  line.seed = value != nullptr ? seedOf(value) : -1;
  if (line.seed < 0) line.request = CommandLineRequest::seedInvalid;
}

// Reads the option at argv[i] (moving i to its last argument) into line; a
// fault sets line.request.
void readOption(int argc, const char* const argv[], int& i, CommandLine& line) {
  const bool apart = argv[i] == kRecordOption;
  const char* value = nullptr;
  if (optionValue(kRecordOption, argc, argv, i, value)) {
    readRecordFile(apart, value, line);
  } else if (optionValue(kSeedOption, argc, argv, i, value)) {
    readSeed(value, line);
  } else {
    line.request = CommandLineRequest::unknown;
  }
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const argv[]) {
  CommandLine line;
  if (argc == 2) {
    const std::string_view argument = argv[1];
    if (argument == "--help" || argument == "-h") line.request = CommandLineRequest::usage;
    if (argument == "--version") line.request = CommandLineRequest::version;
  }
  for (int i = 1; i < argc && line.request == CommandLineRequest::dialogue; ++i) {
    readOption(argc, argv, i, line);
  }
  return line;
}

void writeUsage(std::ostream& out) {
  for (const char* line : kUsageText) out << line << '\n';
  out << guideLine() << '\n';
  out << "the data and figure files: docs/formats.md.\n";
}

void writeVersion(std::ostream& out) { out << "kestron " KESTRON_VERSION "\n"; }

int answerCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                      CommandLine& dialogue) {
  const CommandLine line = readCommandLine(argc, argv);
  switch (line.request) {
    case CommandLineRequest::dialogue:
      dialogue = line;
      return -1;
    case CommandLineRequest::usage:
      writeUsage(out);
      return 0;
    case CommandLineRequest::version:
      writeVersion(out);
      return 0;
    case CommandLineRequest::recordWithoutFile:
      err << "kestron: --record needs the name of the file to record the answers in\n\n";
      writeUsage(err);
      return 2;
    case CommandLineRequest::seedInvalid:
      err << "kestron: --seed needs a whole number from 0 to " << kLargestSeed;
      if (!line.seedText.empty()) err << ", not \"" << line.seedText << '"';
      err << "\n\n";
      writeUsage(err);
      return 2;
    case CommandLineRequest::unknown:
      break;
  }
  err << "kestron: unknown argument";
  for (int i = 1; i < argc; ++i) err << ' ' << argv[i];
  err << "\n\n";
  writeUsage(err);
  return 2;
}
