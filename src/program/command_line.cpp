#include "program/command_line.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "numeric/random.h"
#include "platform/file_access.h"

namespace {

const char* const kUsageText[] = {
    "Usage: kestron [--help | --version] [--strict] [--record FILE | --record-append FILE]",
    "               [--seed N]",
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
    "  --strict       end at the first refused answer, with status 3 and a line on",
    "                 standard error that names it: kestron --strict < answers.txt",
    "  --record FILE  keep every answer line in FILE (emptied first) as it is read;",
    "                 the file replays the session: kestron < FILE",
    "  --record-append FILE",
    "                 the same, adding the answers to what FILE holds",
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

}  // namespace

// The line that says where the guide is: in the installed documentation when
// the program runs from an installation that holds the guide, else in the
// source folder the program was built from.
std::string guideLine() {
  const std::string folder = executableFolder();
  // An empty folder would make the joined path relative to the current directory, so a guide that
  // happened to lie there could be named.
  if (!folder.empty()) {
    std::error_code error;
    // Resolves the ".." steps for display, so /usr/bin gives /usr/share/doc/kestron; a path that
    // does not exist is no error here, hence the test for the guide itself below.
    const std::filesystem::path docs = std::filesystem::weakly_canonical(
        std::filesystem::path(folder) / kInstalledDocumentation, error);
    if (!error && std::filesystem::is_regular_file(docs / "docs" / "guide.md", error)) {
      return "The guide: docs/guide.md in the documentation folder, " + docs.string() + ";";
    }
  }
  return "The guide: docs/guide.md in the source folder, " KESTRON_SOURCE_DIR ";";
}

namespace {

constexpr std::string_view kRecordOption = "--record";
constexpr std::string_view kRecordAppendOption = "--record-append";

// A record option at argv[i], with its file name in the same argument after
// '=' or in the next one (i then moves on to it); false when argv[i] is none.
bool readRecordOption(int argc, const char* const argv[], int& i, CommandLine& line) {
  const std::string_view argument = argv[i];
  for (const std::string_view option : {kRecordOption, kRecordAppendOption}) {
    const bool joined = argument.substr(0, option.size() + 1) == std::string(option) + "=";
    if (argument != option && !joined) continue;
    if (!line.recordOption.empty()) {
      line.request = CommandLineRequest::unknown;  // one record at a time
      return true;
    }
    line.recordOption = option;
    line.recordStart = option == kRecordOption ? RecordStart::empty : RecordStart::append;
    if (joined) {
      line.recordFile = argument.substr(option.size() + 1);
      if (line.recordFile.empty()) line.request = CommandLineRequest::recordWithoutFile;
    } else if (i + 1 >= argc) {
      line.request = CommandLineRequest::recordWithoutFile;
    } else {
      line.recordFile = argv[++i];
      if (line.recordFile.empty()) line.request = CommandLineRequest::recordNameEmpty;
    }
    return true;
  }
  return false;
}

}  // namespace

namespace {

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

// A seed option at argv[i], "--seed N" or "--seed=N" (i then moves on to N);
// false when argv[i] is none. No N, or one out of range, is refused as such; a
// second seed is unknown.
bool readSeedOption(int argc, const char* const argv[], int& i, CommandLine& line) {
  const std::string_view argument = argv[i];
  const bool joined = argument.substr(0, kSeedOption.size() + 1) == std::string(kSeedOption) + "=";
  if (argument != kSeedOption && !joined) return false;
  if (line.seedGiven) {
    line.request = CommandLineRequest::unknown;
    return true;
  }
  const char* value = joined         ? argv[i] + kSeedOption.size() + 1
                      : i + 1 < argc ? argv[++i]
                                     : nullptr;
  line.seedGiven = true;
  line.seedText = value != nullptr ? value : "";
  line.seed = value != nullptr ? seedOf(value) : -1;
  if (line.seed < 0) line.request = CommandLineRequest::seedInvalid;
  return true;
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const argv[]) {
  CommandLine line;
  if (argc == 2) {
    const std::string_view argument = argv[1];
    if (argument == "--help" || argument == "-h") {
      line.request = CommandLineRequest::usage;
      return line;
    }
    if (argument == "--version") {
      line.request = CommandLineRequest::version;
      return line;
    }
  }
  for (int i = 1; i < argc && line.request == CommandLineRequest::dialogue; ++i) {
    if (std::string_view(argv[i]) == "--strict") {
      line.strict = true;
    } else if (!readRecordOption(argc, argv, i, line) && !readSeedOption(argc, argv, i, line)) {
      line.request = CommandLineRequest::unknown;
    }
  }
  if (line.request != CommandLineRequest::dialogue) line.recordFile.clear();
  return line;
}

void writeUsage(std::ostream& out) {
  for (const char* line : kUsageText) out << line << '\n';
  // The guide line ends in a semicolon because the next line completes its sentence.
  out << guideLine() << '\n';
  out << "the data and figure files: docs/formats.md.\n";
}

void writeVersion(std::ostream& out) { out << "kestron " KESTRON_VERSION "\n"; }

int answerCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                      CommandLine& options) {
  const CommandLine line = readCommandLine(argc, argv);
  switch (line.request) {
    case CommandLineRequest::dialogue:
      options = line;
      return -1;
    case CommandLineRequest::usage:
      writeUsage(out);
      return 0;
    case CommandLineRequest::version:
      writeVersion(out);
      return 0;
    case CommandLineRequest::recordWithoutFile:
      err << "kestron: " << line.recordOption
          << " needs the name of the file to record the answers in\n\n";
      writeUsage(err);
      return 2;
    case CommandLineRequest::recordNameEmpty:
      err << "kestron: " << line.recordOption << ": a file name is missing\n\n";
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
