#include "series/line_grammar.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "format/text.h"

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
    return std::isfinite(value);  // some 309 digits or more pass the range of a double
  }
  if (!isPlainNumber(token.substr(0, e)) || !isExponentText(token.substr(e + 1))) return false;
  // from_chars takes no '+' before the exponent's digits.
  std::string text = token;
  if (text[e + 1] == '+') text.erase(e + 1, 1);
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  return fault == std::errc() && end == text.data() + text.size();
}

// A number of a field in the syntax: with a decimal comma, one comma in it
// stands for the decimal point.
bool scanField(const std::string& token, const FieldSyntax& syntax, double& value) {
  if (!syntax.decimalComma) return scanNumber(token, value);
  const std::size_t comma = token.find(',');
  if (comma == std::string::npos) return scanNumber(token, value);
  if (token.find_first_of(",.", comma + 1) != std::string::npos) return false;
  if (token.find('.') != std::string::npos) return false;
  std::string pointed = token;
  pointed[comma] = '.';
  return scanNumber(pointed, value);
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
std::string unquotedField(std::string_view field, const FieldSyntax& syntax) {
  if (field.size() > 2 && field.front() == '"' && field.back() == '"') {
    std::string contents(field.substr(1, field.size() - 2));
    double value = 0.0;
    if (scanField(contents, syntax, value)) return contents;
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

// A field between field separators (or before the first or after the last)
// that holds blanks at most.
bool hasEmptyField(std::string_view line, char separator) {
  if (line.find(separator) == std::string_view::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(line.find(separator, start), line.size());
    if (line.substr(start, end - start).find_first_not_of(kBlanks) == std::string_view::npos) {
      return true;
    }
    if (end == line.size()) return false;
    start = end + 1;
  }
}

// The fields of a line without an index date: numbers, text or a missing
// value. A line of numeric characters holds no NA, nan or "", so only an
// empty field can make it one with a missing value: the usual line of
// numbers is taken apart once.
void examineFields(std::string_view fileLine, const FieldSyntax& syntax, LineExam& exam) {
  const std::string line = unquoteNumbers(fileLine, syntax);
  const bool numeric = classifyLine(line, syntax) == LineClass::numeric;
  if (!numeric || hasEmptyField(line, syntax.fieldSeparator)) {
    exam.missing = missingValueIn(line, syntax);
  }
  if (!exam.missing.empty()) {
    exam.kind = LineKind::missingValue;
  } else if (!numeric) {
    exam.kind = LineKind::text;
  } else {
    splitNumbers(line, exam.row, syntax);
    exam.kind = exam.row.wellFormed ? LineKind::numbers : LineKind::text;
  }
}

// The number of digits at text[at...].
std::size_t digitsAt(std::string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at + n < text.size() && isDigit(text[at + n])) ++n;
  return n;
}

// The number written by the count digits at text[at...], or -1 when they are
// not all digits.
int fixedDigits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size() || digitsAt(text, at) < count) return -1;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) value = 10 * value + (text[at + i] - '0');
  return value;
}

int daysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// HH:MM or HH:MM:SS at text[at...]: its length, with the seconds of the day,
// or 0.
std::size_t timeLength(std::string_view text, std::size_t at, int& second) {
  const int hour = fixedDigits(text, at, 2);
  const int minute = fixedDigits(text, at + 3, 2);
  if (hour < 0 || hour > 23 || at + 2 >= text.size() || text[at + 2] != ':' || minute < 0 ||
      minute > 59) {
    return 0;
  }
  second = 3600 * hour + 60 * minute;
  if (at + 5 >= text.size() || text[at + 5] != ':') return 5;
  const int seconds = fixedDigits(text, at + 6, 2);
  if (seconds < 0 || seconds > 59) return 0;
  second += seconds;
  return 8;
}

// The length of the date or time at the start of text (YYYY-MM, YYYY-MM-DD,
// either followed by ' ' or 'T' and a time), or 0 when it starts with none.
std::size_t dateLength(std::string_view text, IndexDate& date) {
  date = IndexDate{};
  date.year = fixedDigits(text, 0, 4);
  date.month = fixedDigits(text, 5, 2);
  if (date.year < 0 || text.size() < 7 || text[4] != '-' || date.month < 1 || date.month > 12) {
    return 0;
  }
  if (digitsAt(text, 5) != 2) return 0;
  std::size_t length = 7;
  if (text.size() > 8 && text[7] == '-') {
    date.day = fixedDigits(text, 8, 2);
    if (date.day < 1 || date.day > daysInMonth(date.year, date.month) || digitsAt(text, 8) != 2) {
      return 0;
    }
    date.hasDay = true;
    length = 10;
    if (text.size() > 11 && (text[10] == ' ' || text[10] == 'T')) {
      const std::size_t time = timeLength(text, 11, date.second);
      if (time > 0 && digitsAt(text, 11 + time) == 0) {
        date.hasTime = true;
        length = 11 + time;
      }
    }
  }
  if (length < text.size() &&
      (isDigit(text[length]) || text[length] == '-' || text[length] == ':')) {
    return 0;
  }
  date.text = std::string(text.substr(0, length));
  return length;
}

bool isFieldEnd(std::string_view line, std::size_t at, const FieldSyntax& syntax) {
  return at == line.size() || kBlanks.find(line[at]) != std::string_view::npos ||
         line[at] == syntax.fieldSeparator;
}

// The date at line[at...], quoted or not, ending its field: the position
// after it (and after its closing quote), or npos.
std::size_t afterDateAt(std::string_view line, std::size_t at, const FieldSyntax& syntax,
                        IndexDate& date) {
  const bool quoted = at < line.size() && line[at] == '"';
  const std::size_t start = at + (quoted ? 1 : 0);
  const std::size_t length = dateLength(line.substr(std::min(start, line.size())), date);
  if (length == 0) return std::string_view::npos;
  std::size_t end = start + length;
  if (quoted) {
    if (end >= line.size() || line[end] != '"') return std::string_view::npos;
    ++end;
  }
  return isFieldEnd(line, end, syntax) ? end : std::string_view::npos;
}

// The position after the separators that follow a field: blanks, at most one
// field separator, blanks.
std::size_t afterSeparators(std::string_view line, std::size_t at, const FieldSyntax& syntax) {
  while (at < line.size() && kBlanks.find(line[at]) != std::string_view::npos) ++at;
  if (at < line.size() && line[at] == syntax.fieldSeparator) ++at;
  while (at < line.size() && kBlanks.find(line[at]) != std::string_view::npos) ++at;
  return at;
}

// The position after the index date that a line begins with, or after R's
// quoted row name ("12") and the date that follows it; npos for a line
// without one.
std::size_t afterIndexDate(std::string_view line, const FieldSyntax& syntax, IndexDate& date) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::string_view::npos;
  std::size_t end = afterDateAt(line, first, syntax, date);
  if (end != std::string_view::npos) return end;
  const std::size_t digits = digitsAt(line, first + 1);
  const std::size_t close = first + 1 + digits;
  if (line[first] != '"' || digits == 0 || close >= line.size() || line[close] != '"' ||
      !isFieldEnd(line, close + 1, syntax)) {
    return std::string_view::npos;
  }
  return afterDateAt(line, afterSeparators(line, close + 1, syntax), syntax, date);
}

// The value after an index date: its fields as any line's, from after one
// separator on; nothing after the separator is an empty field, nothing at all
// is no value (text).
void examineValueAfterDate(std::string_view rest, const FieldSyntax& syntax, LineExam& exam) {
  const std::size_t start = afterSeparators(rest, 0, syntax);
  if (rest.find_first_not_of(kBlanks, start) == std::string_view::npos) {
    const bool separated = rest.find(syntax.fieldSeparator) != std::string_view::npos;
    exam.kind = separated ? LineKind::missingValue : LineKind::text;
    if (separated) exam.missing = "an empty field";
    return;
  }
  examineFields(rest.substr(start), syntax, exam);
  if (exam.kind == LineKind::numbers && exam.row.count == 0) {
    exam.kind = LineKind::missingValue;
    exam.missing = "an empty field";
  }
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
long dayNumber(const IndexDate& date) {
  const long year = date.year - (date.month <= 2 ? 1 : 0);
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  const long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

long secondNumber(const IndexDate& date) { return dayNumber(date) * 86400 + date.second; }

long monthNumber(const IndexDate& date) { return 12L * date.year + date.month - 1; }

// The steps of number between the dates are all the first step.
bool equalSteps(const IndexDate* dates, int n, long (*number)(const IndexDate&)) {
  const long first = number(dates[1]) - number(dates[0]);
  for (int t = 2; t < n; ++t) {
    if (number(dates[t]) - number(dates[t - 1]) != first) return false;
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Powers of ten up to 10^22 are exact doubles: the products of tens that
// textToReal forms as its divisor, looked up.
constexpr int kExactPowersOfTen = 23;
constexpr double kPowerOfTen[kExactPowersOfTen] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Up to this many digits every partial value 10 v + d of textToReal is a
// whole number below 2^53, so exact: it is formed in integers.
constexpr int kExactDigits = 15;

// The plain number that starts line[at...] (the form scanNumber takes without
// an exponent), converted to the very double textToReal gives: at moves past
// it. False when the token there is another one or passes the range of a
// double.
bool plainNumberAt(std::string_view line, std::size_t& at, char separator, double& number) {
  const std::size_t size = line.size();
  const bool negative = line[at] == '-';
  if (negative) ++at;
  std::uint64_t whole = 0;
  double value = 0.0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  for (; at < size; ++at) {
    const char c = line[at];
    if (isDigit(c)) {
      if (digits < kExactDigits) {
        whole = 10 * whole + static_cast<std::uint64_t>(c - '0');
      } else {
        if (digits == kExactDigits) value = static_cast<double>(whole);
        value = 10.0 * value + (c - '0');
      }
      ++digits;
      decimals += point ? 1 : 0;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || (at < size && !isBlank(line[at]) && line[at] != separator)) return false;
  if (digits <= kExactDigits) value = static_cast<double>(whole);
  double divisor = kPowerOfTen[std::min(decimals, kExactPowersOfTen - 1)];
  for (int i = kExactPowersOfTen; i <= decimals; ++i) divisor *= 10.0;
  const double result = value / divisor;
  number = negative ? -result : result;
  return std::isfinite(number);
}

// The usual line of a data file, plain numbers between blanks, tabs and
// field separators with no field left empty, taken apart in one pass over the
// line. Such a line holds no comment, date, quote or missing value, so the
// whole grammar would find just these numbers. False, with row as it was,
// for any other line.
bool scanPlainRow(std::string_view line, const FieldSyntax& syntax, NumberRow& row) {
  const char separator = syntax.fieldSeparator;
  int count = 0;
  bool plain = !isBlank(separator);
  bool fieldHolds = false;  // a number stands in the current field
  std::size_t at = 0;
  while (plain && at < line.size()) {
    const char c = line[at];
    if (isBlank(c)) {
      ++at;
    } else if (c == separator) {
      plain = fieldHolds;
      fieldHolds = false;
      ++at;
    } else {
      double number = 0.0;
      plain = plainNumberAt(line, at, separator, number);
      ++count;
      if (count <= kMaxStoredNumbersPerLine) row.number[count] = number;
      fieldHolds = true;
    }
  }
  if (plain && fieldHolds) {
    row.count = count;
    row.wellFormed = true;
    return true;
  }
  std::fill_n(row.number + 1, std::min(count, kMaxStoredNumbersPerLine), 0.0);
  return false;
}

}  // namespace

LineClass classifyLine(std::string_view line, const FieldSyntax& syntax) {
  for (char c : line) {
    bool allowed = isDigit(c) || c == '+' || c == syntax.fieldSeparator || c == '-' || c == '.' ||
                   isExponentMarker(c) || kBlanks.find(c) != std::string_view::npos ||
                   (syntax.decimalComma && c == ',');
    if (!allowed) return LineClass::nonNumeric;
  }
  return LineClass::numeric;
}

void splitNumbers(std::string_view line, NumberRow& row, const FieldSyntax& syntax) {
  row.count = 0;
  row.wellFormed = true;
  forEachToken(line, separatorsOf(syntax), [&row, &syntax](const std::string& token) {
    ++row.count;
    double value = 0.0;
    if (!scanField(token, syntax, value)) row.wellFormed = false;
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
    result += unquotedField(line.substr(start, end - start), syntax);
    if (end == line.size()) return result;
    result += line[end];
    start = end + 1;
  }
}

std::string missingValueIn(std::string_view line, const FieldSyntax& syntax) {
  const char separator = syntax.fieldSeparator;
  if (line.find_first_of(std::string("aAnN\"") + separator) == std::string_view::npos) {
    return "";  // the usual line of numbers
  }
  const bool separated = line.find(separator) != std::string_view::npos;
  std::string missing;
  bool anyNumber = false;
  bool emptyField = false;
  bool quotedEmpty = false;  // "", as pandas writes a missing value alone on its line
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
      } else if (token == "\"\"") {
        quotedEmpty = true;
      } else if (scanField(token, syntax, value)) {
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
  return (emptyField && anyNumber) || quotedEmpty ? "an empty field" : "";
}

FieldSyntax syntaxOfLine(std::string_view line) {
  return line.find(';') == std::string_view::npos ? FieldSyntax{} : kSemicolonSyntax;
}

bool scanIndexDate(std::string_view text, IndexDate& date) {
  return dateLength(text, date) == text.size() && !text.empty();
}

DateSteps stepsOfDates(const IndexDate* dates, int n) {
  DateSteps steps;
  if (n < 2) return steps;
  bool sameDayAndTime = true;
  for (int t = 1; t < n; ++t) {
    sameDayAndTime =
        sameDayAndTime && dates[t].day == dates[0].day && dates[t].second == dates[0].second;
  }
  const long firstMonths = monthNumber(dates[1]) - monthNumber(dates[0]);
  if (sameDayAndTime && firstMonths > 0 && equalSteps(dates, n, monthNumber)) {
    return {DateSpacing::months, firstMonths};
  }
  steps.step = secondNumber(dates[1]) - secondNumber(dates[0]);
  for (int t = 1; t < n; ++t) {
    const long step = secondNumber(dates[t]) - secondNumber(dates[t - 1]);
    if (step <= 0) return {DateSpacing::unordered, 0};
    if (step != steps.step) steps.spacing = DateSpacing::uneven;
  }
  return steps;
}

CommaForm commaFormOf(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return CommaForm::other;
  std::string_view text = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
  if (text.front() == '-') text.remove_prefix(1);
  const std::size_t before = digitsAt(text, 0);
  if (before == 0) return CommaForm::other;
  if (before == text.size()) return CommaForm::integer;
  if (text[before] != ',') return CommaForm::other;
  const std::size_t after = digitsAt(text, before + 1);
  return after > 0 && before + 1 + after == text.size() ? CommaForm::commaPair : CommaForm::other;
}

CommaReading commaReadingOf(const std::vector<long>& integerParts) {
  bool rising = true;
  bool even = true;
  for (std::size_t t = 1; t < integerParts.size(); ++t) {
    const long step = integerParts[t] - integerParts[t - 1];
    rising = rising && step > 0;
    even = even && step == integerParts[1] - integerParts[0];
  }
  if (integerParts.size() < 2 || !rising) return CommaReading::decimal;
  return even ? CommaReading::asItStands : CommaReading::ambiguous;
}

bool namesOneColumn(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  return first != std::string_view::npos && line[first] != '#' &&
         line.find_first_of(",;\t") == std::string_view::npos;
}

LineExam examineLine(std::string_view line, const FieldSyntax& syntax) {
  LineExam exam;
  examineLine(line, syntax, exam);
  return exam;
}

void examineLine(std::string_view line, const FieldSyntax& syntax, LineExam& exam) {
  if (!scanPlainRow(line, syntax, exam.row)) {
    examineLineInFull(line, syntax, exam);
    return;
  }
  exam.kind = LineKind::numbers;
  exam.missing.clear();
  exam.dated = false;
}

void examineLineInFull(std::string_view line, const FieldSyntax& syntax, LineExam& exam) {
  exam.kind = LineKind::numbers;
  exam.row.count = 0;
  exam.row.wellFormed = true;
  exam.missing.clear();
  exam.dated = false;
  exam.date = IndexDate{};
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first != std::string_view::npos && line[first] == '#') {
    exam.kind = LineKind::comment;
    return;
  }
  const std::size_t rest = afterIndexDate(line, syntax, exam.date);
  if (rest == std::string_view::npos) {
    examineFields(line, syntax, exam);
    return;
  }
  exam.dated = true;
  examineValueAfterDate(line.substr(rest), syntax, exam);
}
