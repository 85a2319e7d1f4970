// The line grammar of data files fed a whole file's bytes: each line is
// examined in every field syntax. No file is written and no dialogue is run.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "series/line_grammar.h"

namespace {

// What a line's examination may give: a missing value named only for such a
// line, numbers that are finite, and no more stored than a row holds.
void requireSoundExam(const LineExam& exam) {
  if (exam.missing.empty() == (exam.kind == LineKind::missingValue)) std::abort();
  if (exam.dated && exam.date.text.empty()) std::abort();
  if (exam.kind != LineKind::numbers) return;
  if (exam.row.count < 0 || !exam.row.wellFormed) std::abort();
  const int stored =
      exam.row.count < kMaxStoredNumbersPerLine ? exam.row.count : kMaxStoredNumbersPerLine;
  for (int j = 1; j <= stored; ++j) {
    if (!std::isfinite(exam.row.number[j])) std::abort();
  }
}

// The one pass over the usual line of numbers finds what the whole grammar
// finds, numbers bit for bit.
void requireSameExam(const LineExam& exam, std::string_view line, const FieldSyntax& syntax) {
  LineExam full;
  examineLineInFull(line, syntax, full);
  if (exam.kind != full.kind || exam.missing != full.missing || exam.dated != full.dated) {
    std::abort();
  }
  if (exam.kind != LineKind::numbers) return;
  if (exam.row.count != full.row.count || exam.row.wellFormed != full.row.wellFormed) std::abort();
  const int stored = std::min(exam.row.count, kMaxStoredNumbersPerLine);
  for (int j = 1; j <= stored; ++j) {
    if (std::memcmp(&exam.row.number[j], &full.row.number[j], sizeof(double)) != 0) std::abort();
  }
}

void examineEveryLine(std::string_view text, const FieldSyntax& syntax) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const LineExam exam = examineLine(line, syntax);
    requireSoundExam(exam);
    requireSameExam(exam, line, syntax);
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  examineEveryLine(text, FieldSyntax{});
  examineEveryLine(text, kSemicolonSyntax);
  return 0;
}
