/*
 * Turns text into numbers and numbers into right-aligned text. Reading takes two steps: an
 * acceptance test checks the characters, then the matching converter does plain digit arithmetic
 * without checking again. The converters therefore rely on the test having passed, and blanks must
 * be trimmed first because the tests reject them.
 */
#include "format/text.h"

#include <cstdio>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string trimLeading(const std::string& s) {
  std::size_t start = 0;
  while (start < s.size() && (s[start] == '\t' || s[start] == '\n' || s[start] == ' ')) ++start;
  return s.substr(start);
}

std::string trimTrailing(const std::string& s) {
  std::size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  return s.substr(0, end);
}

bool isIntegerText(const std::string& s) {
  // Five characters keep the result within -9999..99999, so the int32_t sum in textToInteger
  // cannot overflow.
  if (s.empty() || s.size() > 5) return false;
  if (!isDigit(s[0]) && s[0] != '-') return false;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (!isDigit(s[i])) return false;
  }
  return true;
}

int32_t textToInteger(const std::string& s) {
  bool negative = !s.empty() && s[0] == '-';
  int32_t value = 0;
  for (std::size_t i = negative ? 1 : 0; i < s.size(); ++i) value = 10 * value + (s[i] - '0');
  return negative ? -value : value;
}

bool isRealText(const std::string& s) {
  if (s.empty()) return false;
  if (!isDigit(s[0]) && s[0] != '-' && s[0] != '.') return false;
  int points = s[0] == '.' ? 1 : 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '.') {
      ++points;
    } else if (!isDigit(s[i])) {
      return false;
    }
  }
  return points <= 1;
}

double textToReal(const std::string& s) {
  std::string digits = s;
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  int decimals = 0;
  std::size_t point = digits.find('.');
  if (point != std::string::npos) {
    decimals = static_cast<int>(digits.size() - point - 1);
    digits.erase(point, 1);
  }
  double value = 0.0;
  for (char c : digits) value = 10.0 * value + (c - '0');
  double divisor = 1.0;
  for (int i = 0; i < decimals; ++i) divisor *= 10.0;
  // All digits are gathered as one whole number and divided once: "-2.50" becomes 250 / 100 = 2.5,
  // then -2.5.
  double result = value / divisor;
  return negative ? -result : result;
}

std::string formatInteger(long value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*ld", width, value);
  return buffer;
}

std::string formatReal(double value, int width, int decimals) {
  // The largest double has 309 digits before the point, which leaves room for a sign, the point
  // and 88 decimals; snprintf cuts longer text.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}
