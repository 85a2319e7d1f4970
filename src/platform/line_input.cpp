#include "platform/line_input.h"

#include <cerrno>
#include <ios>
#include <istream>
#include <system_error>

namespace {

// Runs read, a read from a stream buffer; a read that fails (a file buffer
// throws on an I/O error) sets errno to its reason and gives false.
template <typename Read>
bool readGuarded(Read read) {
  try {
    read();
    return true;
  } catch (const std::ios_base::failure& failure) {
    const std::error_code& code = failure.code();
    errno = code.category() == std::system_category() && code.value() != 0 ? code.value() : EIO;
  } catch (...) {
    errno = EIO;
  }
  return false;
}

// The next character of the buffer; a failed read gives eof to the caller.
std::istream::int_type nextCharacter(std::streambuf& buffer, bool& failed) {
  std::istream::int_type c = std::istream::traits_type::eof();
  failed = !readGuarded([&buffer, &c] { c = buffer.sbumpc(); });
  return c;
}

// The stream's failed read: its bad state with errno kept.
void noteFailedRead(std::istream& in) {
  const int error = errno;
  in.setstate(std::ios::badbit | std::ios::failbit);
  errno = error;
}

// The next character without taking it; a failed read gives eof, as at the end.
std::istream::int_type peekCharacter(std::streambuf& buffer) {
  try {
    return buffer.sgetc();
  } catch (...) {
    return std::istream::traits_type::eof();
  }
}

// Reads one line as readBoundedLine describes; with crEndsLine a lone CR ends
// the line too (a CR LF is one line end).
bool readLineUpTo(std::istream& in, std::string& line, std::size_t limit, bool& cut,
                  bool crEndsLine) {
  line.clear();
  cut = false;
  std::istream::sentry ready(in, true);  // true: leading blanks are kept
  if (!ready) return false;
  // One character beyond the cut is kept so that a CR just after the last
  // character of a full line can be told apart and dropped before the cut.
  const std::size_t kept = limit + 1;
  using Traits = std::istream::traits_type;
  std::streambuf* buffer = in.rdbuf();
  bool anyCharacter = false;
  bool failed = false;
  for (;;) {
    Traits::int_type c = nextCharacter(*buffer, failed);
    if (failed) {
      noteFailedRead(in);
      return false;
    }
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(anyCharacter ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
      if (!anyCharacter) return false;
      break;
    }
    anyCharacter = true;
    if (Traits::to_char_type(c) == '\n') break;
    if (crEndsLine && Traits::to_char_type(c) == '\r') {
      if (Traits::eq_int_type(peekCharacter(*buffer), Traits::to_int_type('\n'))) buffer->sbumpc();
      break;
    }
    if (line.size() < kept) {
      line.push_back(Traits::to_char_type(c));
    } else {
      cut = true;
    }
  }
  // A CR among the skipped characters lies beyond the cut in any case.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > limit) {
    line.resize(limit);
    cut = true;
  }
  return true;
}

// Block size for passes over whole files.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

// The next block of the stream into lines.block; false at the end or when the
// read fails (then the stream's bad state is set).
bool refill(BlockLines& lines) {
  lines.next = 0;
  lines.filled = 0;
  if (!lines.in->good()) return false;
  std::streamsize got = 0;
  if (!readGuarded([&lines, &got] {
        got =
            lines.in->rdbuf()->sgetn(lines.block.data(), static_cast<std::streamsize>(kBlockSize));
      })) {
    noteFailedRead(*lines.in);
    return false;
  }
  lines.filled = got > 0 ? static_cast<std::size_t>(got) : 0;
  return lines.filled > 0;
}

}  // namespace

BlockLines blockLinesOf(std::istream& in) {
  BlockLines lines;
  lines.in = &in;
  lines.block.resize(kBlockSize);
  return lines;
}

bool blockLinesLeft(BlockLines& lines) { return lines.next < lines.filled || refill(lines); }

bool nextBlockLine(BlockLines& lines, std::string_view& line) {
  lines.spanning.clear();
  bool anyCharacter = false;
  for (;;) {
    if (lines.next == lines.filled && !refill(lines)) {
      if (lines.in->bad()) return false;
      lines.in->setstate(anyCharacter ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
      line = lines.spanning;
      return anyCharacter;
    }
    anyCharacter = true;
    const char* start = lines.block.data() + lines.next;
    const char* end = lines.block.data() + lines.filled;
    const char* lineEnd = start;
    while (lineEnd != end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
    const std::string_view part(start, static_cast<std::size_t>(lineEnd - start));
    if (lineEnd == end) {
      lines.spanning += part;
      lines.next = lines.filled;
      continue;
    }
    lines.next += part.size() + 1;
    const bool carriageReturn = *lineEnd == '\r';
    // A CR last in the block is followed by the next block, which the line
    // must not lie in.
    if (lines.spanning.empty() && !(carriageReturn && lines.next == lines.filled)) {
      line = part;
    } else {
      lines.spanning += part;
      line = lines.spanning;
    }
    // A CR LF is one line end.
    if (carriageReturn && blockLinesLeft(lines) && lines.block[lines.next] == '\n') ++lines.next;
    return true;
  }
}

bool readBoundedLine(std::istream& in, std::string& line) {
  bool cut = false;
  return readLineUpTo(in, line, kMaxLineLength, cut, false);
}

bool readBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& cut) {
  return readLineUpTo(in, line, limit, cut, false);
}

bool readDataLine(std::istream& in, std::string& line, std::size_t limit, bool& cut) {
  return readLineUpTo(in, line, limit, cut, true);
}
