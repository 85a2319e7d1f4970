#include "series/line_grammar.h"

#include <cctype>
#include <charconv>

#include "dialogue/text.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isExponentMarker(char c) { return c == 'e' || c == 'E'; }

// Blanks, tabs and the field separator: what separates the numbers of a line.
std::string separatorsOf(const FieldSyntax& syntax) {
  return std::string(kBlanks) + syntax.fieldSeparator;
}

// A plain number: the form isRealText accepts, with at least one digit (a
// lone "-", "." or "-." is no number).
bool isPlainNumber(const std::string& token) {
  if (!isRealText(token)) return false;
  for (char c : token) {
    if (isDigit(c)) return true;
  }
  return false;
}

// An exponent after the 'e' or 'E': an optional sign, then digits only.
bool isExponentText(const std::string& text) {
  std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (start == text.size()) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
  }
  return true;
}

// A number of a data file: a plain number, optionally followed by an exponent
// (2.69e-01, 1E+05), as numpy's savetxt and R's write give them. A number
// with an exponent is converted correctly rounded; one beyond the range of a
// double (1e400, 1e-400) is no number. Plain numbers keep textToReal's value.
bool scanNumber(const std::string& token, double& value) {
  const std::size_t e = token.find_first_of("eE");
  if (e == std::string::npos) {
    if (!isPlainNumber(token)) return false;
    value = textToReal(token);
    return true;
  }
  if (!isPlainNumber(token.substr(0, e)) || !isExponentText(token.substr(e + 1))) return false;
  // from_chars takes no '+' before the exponent's digits.
  std::string text = token;
  if (text[e + 1] == '+') text.erase(e + 1, 1);
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  return fault == std::errc() && end == text.data() + text.size();
}

// Calls take(token) for each token of text between the separators, in order.
template <typename Take>
void forEachToken(std::string_view text, std::string_view separators, Take take) {
  std::size_t start = text.find_first_not_of(separators);
  while (start != std::string_view::npos) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    take(std::string(text.substr(start, end - start)));
    start = text.find_first_not_of(separators, end);
  }
}

// A field in double quotes whose contents are a number, without its quotes;
// any other field as it stands.
std::string unquotedField(std::string_view field) {
  if (field.size() > 2 && field.front() == '"' && field.back() == '"') {
    std::string contents(field.substr(1, field.size() - 2));
    double value = 0.0;
    if (scanNumber(contents, value)) return contents;
  }
  return std::string(field);
}

// R writes a missing value as NA, numpy as nan (C libraries also as -nan, NaN).
bool isMissingMarker(const std::string& token) {
  if (token == "NA") return true;
  std::string rest =
      !token.empty() && (token[0] == '-' || token[0] == '+') ? token.substr(1) : token;
  if (rest.size() != 3) return false;
  for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return rest == "nan";
}

}  // namespace

LineClass classifyLine(std::string_view line, const FieldSyntax& syntax) {
  for (char c : line) {
    bool allowed = isDigit(c) || c == '+' || c == syntax.fieldSeparator || c == '-' || c == '.' ||
                   isExponentMarker(c) || kBlanks.find(c) != std::string_view::npos;
    if (!allowed) return LineClass::nonNumeric;
  }
  return LineClass::numeric;
}

void splitNumbers(std::string_view line, NumberRow& row, const FieldSyntax& syntax) {
  row.count = 0;
  row.wellFormed = true;
  forEachToken(line, separatorsOf(syntax), [&row](const std::string& token) {
    ++row.count;
    double value = 0.0;
    if (!scanNumber(token, value)) row.wellFormed = false;
    if (row.count <= kMaxStoredNumbersPerLine) row.number[row.count] = row.wellFormed ? value : 0.0;
  });
}

std::string unquoteNumbers(std::string_view line, const FieldSyntax& syntax) {
  if (line.find('"') == std::string_view::npos) return std::string(line);
  const std::string separators = separatorsOf(syntax);
  std::string result;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = line.find_first_of(separators, start);
    if (end == std::string_view::npos) end = line.size();
    result += unquotedField(line.substr(start, end - start));
    if (end == line.size()) return result;
    result += line[end];
    start = end + 1;
  }
}

std::string missingValueIn(std::string_view line, const FieldSyntax& syntax) {
  const char separator = syntax.fieldSeparator;
  if (line.find_first_of(std::string("aAnN") + separator) == std::string_view::npos) {
    return "";  // the usual line of numbers
  }
  const bool separated = line.find(separator) != std::string_view::npos;
  std::string missing;
  bool anyNumber = false;
  bool emptyField = false;
  bool otherText = false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = line.find(separator, start);
    if (end == std::string_view::npos) end = line.size();
    bool fieldEmpty = true;
    forEachToken(line.substr(start, end - start), kBlanks, [&](const std::string& token) {
      fieldEmpty = false;
      double value = 0.0;
      if (isMissingMarker(token)) {
        if (missing.empty()) missing = token;
      } else if (scanNumber(token, value)) {
        anyNumber = true;
      } else {
        otherText = true;
      }
    });
    if (fieldEmpty && separated) emptyField = true;
    if (end == line.size()) break;
    start = end + 1;
  }
  if (otherText) return "";
  if (!missing.empty()) return missing;
  return emptyField && anyNumber ? "an empty field" : "";
}

LineExam examineLine(std::string_view fileLine, const FieldSyntax& syntax) {
  LineExam exam;
  const std::string line = unquoteNumbers(fileLine, syntax);
  exam.missing = missingValueIn(line, syntax);
  if (!exam.missing.empty()) {
    exam.kind = LineKind::missingValue;
  } else if (classifyLine(line, syntax) != LineClass::numeric) {
    exam.kind = LineKind::text;
  } else {
    splitNumbers(line, exam.row, syntax);
    exam.kind = exam.row.wellFormed ? LineKind::numbers : LineKind::text;
  }
  return exam;
}
