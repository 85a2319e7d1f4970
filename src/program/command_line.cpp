#include "program/command_line.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_access.h"

namespace {

const char* const kUsageText[] = {
    "Usage: kestron [--help | --version] [--strict] [--record FILE | --record-append FILE]",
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
    } else if (!readRecordOption(argc, argv, i, line)) {
      line.request = CommandLineRequest::unknown;
    }
  }
  if (line.request != CommandLineRequest::dialogue) line.recordFile.clear();
  return line;
}

void writeUsage(std::ostream& out) {
  for (const char* line : kUsageText) out << line << '\n';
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
    case CommandLineRequest::unknown:
      break;
  }
  err << "kestron: unknown argument";
  for (int i = 1; i < argc; ++i) err << ' ' << argv[i];
  err << "\n\n";
  writeUsage(err);
  return 2;
}
