#include "platform/line_input.h"

#include <istream>

#include "platform/console.h"

bool readBoundedLine(std::istream& in, std::string& line) {
  line.clear();
  std::istream::sentry ready(in, true);  // true: leading blanks are kept
  if (!ready) return false;
  // One character beyond the cut is kept so that a CR closing a line of
  // exactly 256 characters can be told apart and dropped before the cut.
  constexpr std::size_t kKept = kMaxLineLength + 1;
  using Traits = std::istream::traits_type;
  std::streambuf* buffer = in.rdbuf();
  bool anyCharacter = false;
  for (;;) {
    Traits::int_type c = buffer->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(anyCharacter ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
      if (!anyCharacter) return false;
      break;
    }
    anyCharacter = true;
    if (Traits::to_char_type(c) == '\n') break;
    if (line.size() < kKept) line.push_back(Traits::to_char_type(c));
  }
  // A CR among the skipped characters lies beyond the cut in any case.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return true;
}
