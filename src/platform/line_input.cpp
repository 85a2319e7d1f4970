#include "platform/line_input.h"

#include <cerrno>
#include <ios>
#include <istream>
#include <system_error>

namespace {

// The next character of the buffer; a read that fails (a file buffer throws
// on an I/O error) sets errno to its reason and gives eof to the caller.
std::istream::int_type nextCharacter(std::streambuf& buffer, bool& failed) {
  try {
    return buffer.sbumpc();
  } catch (const std::ios_base::failure& failure) {
    const std::error_code& code = failure.code();
    errno = code.category() == std::system_category() && code.value() != 0 ? code.value() : EIO;
  } catch (...) {
    errno = EIO;
  }
  failed = true;
  return std::istream::traits_type::eof();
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
      int error = errno;
      in.setstate(std::ios::badbit | std::ios::failbit);
      errno = error;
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

}  // namespace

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
