/*
 * Turns the program's arguments into one request and carries it out before any dialogue starts.
 * readCommandLine only classifies the words and prints nothing; answerCommandLine acts on the
 * result, writing the usage or version text, or handing the record file's name to its caller. Its
 * return value steers the caller: -1 means go on with the dialogue, 0 or 2 means the command line
 * has been dealt with.
 */
#include "program/command_line.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_access.h"

namespace {

const char* const kUsageText[] = {
    "Usage: kestron [--help | --version | --record FILE]",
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

}  // namespace

CommandLine readCommandLine(int argc, const char* const argv[]) {
  CommandLine line;
  // Also covers an argc of 0, where argv[1] must not be read.
  if (argc <= 1) return line;
  const std::string_view argument = argv[1];
  constexpr std::string_view kRecordOption = "--record";
  if (argument == kRecordOption) {
    // The next word is taken as it stands, so "--record --help" records to a file named --help. An
    // empty name or a further word makes the request unknown.
    if (argc == 3 && argv[2][0] != '\0') {
      line.recordFile = argv[2];
    } else {
      line.request =
          argc == 2 ? CommandLineRequest::recordWithoutFile : CommandLineRequest::unknown;
    }
    return line;
  }
  // The prefix is 9 characters, one more than the option; "--record=a.txt" leaves "a.txt", and a
  // bare "--record=" leaves an empty name.
  if (argc == 2 && argument.substr(0, kRecordOption.size() + 1) == "--record=") {
    line.recordFile = argument.substr(kRecordOption.size() + 1);
    if (line.recordFile.empty()) line.request = CommandLineRequest::recordWithoutFile;
    return line;
  }
  if (argc == 2 && (argument == "--help" || argument == "-h")) {
    line.request = CommandLineRequest::usage;
  } else if (argc == 2 && argument == "--version") {
    line.request = CommandLineRequest::version;
  } else {
    line.request = CommandLineRequest::unknown;
  }
  return line;
}

void writeUsage(std::ostream& out) {
  for (const char* line : kUsageText) out << line << '\n';
  // The guide line ends in a semicolon because the next line completes its sentence.
  out << guideLine() << '\n';
  out << "the data and figure files: docs/formats.md.\n";
}

void writeVersion(std::ostream& out) { out << "kestron " KESTRON_VERSION "\n"; }

// recordFile is assigned only when -1 is returned. Usage that was asked for goes to out, usage
// after a mistake to err.
int answerCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                      std::string& recordFile) {
  const CommandLine line = readCommandLine(argc, argv);
  switch (line.request) {
    case CommandLineRequest::dialogue:
      recordFile = line.recordFile;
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
    case CommandLineRequest::unknown:
      break;
  }
  err << "kestron: unknown argument";
  // Lists every argument, since a known option with an extra word, as in "--help x", also ends
  // here.
  for (int i = 1; i < argc; ++i) err << ' ' << argv[i];
  err << "\n\n";
  writeUsage(err);
  return 2;
}
