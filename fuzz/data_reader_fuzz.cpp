// The line grammar of data files fed a whole file's bytes: each line is
// examined in every field syntax. No file is written and no dialogue is run.
#include <cmath>
#include <cstdlib>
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

void examineEveryLine(std::string_view text, const FieldSyntax& syntax) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    requireSoundExam(examineLine(text.substr(start, end - start), syntax));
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
