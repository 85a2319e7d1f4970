#include "platform/history_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/line_input.h"

namespace {

constexpr char kFirstLine[] = "_HiStOrY_V2_";
// The file is looked at whole, and cut when it has grown past the lines kept
// by this many, after this many answers of a session (and at its start).
constexpr std::size_t kTrimSlack = 100;
// The longest file a history can be: the lines kept and those a few sessions
// append before one of them cuts the file, each of the editor's longest
// written out in escapes. A larger file is not ours: it is neither read nor
// written.
constexpr off_t kLargestHistoryFile = 4 << 20;
// Attempts at appending while other sessions put new files in the history's
// place.
constexpr int kAppendAttempts = 20;

// Creates the folders of the history path one by one (0700: the answers are
// the user's own); a folder that cannot be made only means no history file.
void makeHistoryFolder(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

bool lockFile(int descriptor, int operation) {
  while (flock(descriptor, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool writeAll(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t got = write(descriptor, text.data() + written, text.size() - written);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    written += static_cast<std::size_t>(got);
  }
  return true;
}

// The whole content of the open file, or false when it cannot be read or is
// too large to be a history.
bool readWhole(int descriptor, std::string& content) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > kLargestHistoryFile) {
    return false;
  }
  content.clear();
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t got = pread(descriptor, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    content.append(buffer, static_cast<std::size_t>(got));
    at += got;
    if (static_cast<off_t>(content.size()) > kLargestHistoryFile) return false;
  }
}

// The stored lines of a history file's content, its first line aside.
std::vector<std::string> storedLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!(start == 0 && line == kFirstLine) && !line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Whether the open descriptor is still the file at path: another session may
// have put a new file in its place since it was opened.
bool stillAtPath(int descriptor, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(descriptor, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool keptLine(const std::string& stored) {
  return decodeHistoryLine(stored).size() <= kMaxLineLength;
}

// The history at path cut to its last kHistoryLines lines (lines longer than
// the editor's limit left out), written to a temporary beside it that then
// takes its place. The caller holds the lock of the file open as descriptor.
void trimHistory(int descriptor, const std::string& path) {
  std::string content;
  if (!readWhole(descriptor, content)) return;
  std::vector<std::string> lines = storedLines(content);
  const std::size_t stored = lines.size();
  std::erase_if(lines, [](const std::string& line) { return !keptLine(line); });
  const std::size_t dropped = lines.size() > kHistoryLines ? lines.size() - kHistoryLines : 0;
  if (dropped == 0 && lines.size() == stored) return;
  std::string kept = std::string(kFirstLine) + "\n";
  for (std::size_t i = dropped; i < lines.size(); ++i) kept += lines[i] + "\n";
  std::string temporary = path + ".XXXXXX";
  const int written = mkostemp(temporary.data(), O_CLOEXEC);  // 0600, as the history
  if (written < 0) return;
  const bool complete = writeAll(written, kept) && fsync(written) == 0;
  if (close(written) == 0 && complete && rename(temporary.c_str(), path.c_str()) == 0) return;
  unlink(temporary.c_str());
}

// Opens the history at path without following a symbolic link and without
// waiting (a FIFO in its place); -1 when it is not a plain file.
int openHistory(const std::string& path, int flags) {
  const int descriptor = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

// Runs work on the history file opened for appending and locked, once the
// open file is the one at the path. False when there is none to be had.
template <class Work>
bool withLockedHistory(const std::string& path, Work work) {
  for (int attempt = 0; attempt < kAppendAttempts; ++attempt) {
    const int descriptor = openHistory(path, O_RDWR | O_APPEND | O_CREAT);
    if (descriptor < 0) return false;
    if (!lockFile(descriptor, LOCK_EX)) {
      close(descriptor);
      return false;
    }
    if (stillAtPath(descriptor, path)) {
      const bool done = work(descriptor);
      close(descriptor);  // the lock goes with it
      return done;
    }
    close(descriptor);
  }
  return false;
}

int octalDigit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// The character of an escape "\^X" (a control character) at text[at], which
// is after the caret; at moves past it.
char controlCharacter(const std::string& text, std::size_t& at) {
  if (at >= text.size()) return '^';
  const char c = text[at++];
  return c == '?' ? '\177' : static_cast<char>(c & 037);
}

// One escape of the stored form, text[at] being the character after its
// backslash; at moves past it.
char unescape(const std::string& text, std::size_t& at) {
  const char c = text[at++];
  if (octalDigit(c) >= 0) {
    int value = octalDigit(c);
    for (int digits = 1; digits < 3 && at < text.size() && octalDigit(text[at]) >= 0; ++digits) {
      value = value * 8 + octalDigit(text[at++]);
    }
    return static_cast<char>(value);
  }
  switch (c) {
    case '^':
      return controlCharacter(text, at);
    case 'M':
      if (at + 1 < text.size() && text[at] == '-') {
        at += 2;
        return static_cast<char>(text[at - 1] | 0200);
      }
      if (at < text.size() && text[at] == '^') {
        ++at;
        return static_cast<char>(controlCharacter(text, at) | 0200);
      }
      return 'M';
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 's':
      return ' ';
    case 'E':
      return '\033';
    default:
      return c;
  }
}

}  // namespace

std::string encodeHistoryLine(const std::string& line) {
  std::string stored;
  for (const char c : line) {
    const auto code = static_cast<unsigned char>(c);
    if (code <= ' ' || code == 127 || c == '\\') {
      const char escape[] = {'\\', static_cast<char>('0' + (code >> 6)),
                             static_cast<char>('0' + ((code >> 3) & 7)),
                             static_cast<char>('0' + (code & 7))};
      stored.append(escape, sizeof escape);
    } else {
      stored += c;
    }
  }
  return stored;
}

std::string decodeHistoryLine(const std::string& stored) {
  std::string line;
  for (std::size_t at = 0; at < stored.size();) {
    const char c = stored[at++];
    line += c == '\\' && at < stored.size() ? unescape(stored, at) : c;
  }
  return line;
}

std::vector<std::string> loadHistoryFile(HistoryFile& file, const std::string& path) {
  file = HistoryFile{};
  std::vector<std::string> lines;
  if (path.empty()) return lines;
  makeHistoryFolder(path);
  file.path = path;
  const int descriptor = openHistory(path, O_RDONLY);
  if (descriptor < 0) {
    // Absent: made at the first answer. Anything else stays as it is.
    struct stat status {};
    file.usable = lstat(path.c_str(), &status) != 0 && errno == ENOENT;
    return lines;
  }
  std::string content;
  file.usable = lockFile(descriptor, LOCK_SH) && readWhole(descriptor, content);
  close(descriptor);
  if (!file.usable) return lines;
  const std::vector<std::string> stored = storedLines(content);
  for (const std::string& entry : stored) {
    std::string line = decodeHistoryLine(entry);
    if (line.size() <= kMaxLineLength) lines.push_back(line);
  }
  // Grown past what is kept, or holding lines too long: cut at the first answer.
  if (stored.size() > kHistoryLines + kTrimSlack || lines.size() < stored.size()) {
    file.appendedSinceTrim = kTrimSlack;
  }
  return lines;
}

void appendToHistoryFile(HistoryFile& file, const std::string& line) {
  if (!file.usable || line.empty() || line.size() > kMaxLineLength) return;
  const bool trimDue = ++file.appendedSinceTrim > kTrimSlack;
  const std::string stored = encodeHistoryLine(line) + "\n";
  withLockedHistory(file.path, [&](int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || status.st_size > kLargestHistoryFile) return false;
    // One write for the line, so that lines of sessions never mingle.
    if (!writeAll(descriptor, status.st_size == 0 ? kFirstLine + ("\n" + stored) : stored)) {
      return false;
    }
    if (trimDue) trimHistory(descriptor, file.path);
    return true;
  });
  if (trimDue) file.appendedSinceTrim = 0;
}
