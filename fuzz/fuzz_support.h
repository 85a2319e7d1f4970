#pragma once
// Shared pieces of the fuzz targets: the console bound to the input's bytes,
// the end of input as an exception, and the check that nothing written holds
// nan or inf as a number.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

// Thrown by the end-of-input handler: the input is used up.
struct InputUsedUp {};

// Binds the console to the bytes (as answer lines) and to a fresh transcript;
// the end of input throws InputUsedUp.
struct FuzzConsole {
  std::istringstream in;
  std::ostringstream out;
  explicit FuzzConsole(const std::string& bytes);
};

// Stops the fuzzer (abort) when text holds "nan" or "inf" written as a number,
// that is not inside a word; what names the source in the report.
void requireFiniteNumbers(const std::string& text, const char* what);

// Replaces the middle letter of every "nan" and "inf" (any case) by '_'.
void breakNonFiniteWords(std::string& text);

// A fresh scratch folder made the working directory once; every file left
// in it is checked by requireFiniteNumbers and removed.
void enterScratchFolder();
void checkAndClearScratchFolder();
