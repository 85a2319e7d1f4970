#pragma once
// Reading numbers from answers and data lines, and the number formats of
// every screen and file the program writes.

#include <cstdint>
#include <string>

// s without its leading tabs, line feeds and blanks.
std::string trimLeading(const std::string& s);
// s without its trailing blanks and tabs.
std::string trimTrailing(const std::string& s);

// 1 to 5 characters: a digit or '-' first, digits after it; no blanks.
bool isIntegerText(const std::string& s);
// For text accepted by isIntegerText; "-" alone gives 0.
int32_t textToInteger(const std::string& s);
// Not empty; '-', '.' or a digit first; '.' or digits after it; one '.' at most.
bool isRealText(const std::string& s);
// For text accepted by isRealText; "-", "." and "-." give 0, "5." gives 5.
double textToReal(const std::string& s);

// Integer in shortest form, right-aligned in width columns (the field grows).
std::string formatInteger(long value, int width = 0);
// Fixed point with the given decimals, right-aligned in width columns (x:w:d).
std::string formatReal(double value, int width, int decimals);
