#pragma once
// The data-file writer and the SAVE AND EXIT menu.
//
// A saved file has an empty first line and then one line per value: with
// serial numbers the serial t right-aligned in 3 columns, two blanks and the
// value; without them two blanks and the value. Values are fixed point with 5
// decimals right-aligned in 10 columns (the field grows); a series that five
// decimals would not keep (every value below 1 in size, or one that would be
// written as zero) is written in exponent form with 6 significant digits in
// 12 columns (-1.23457E-06) instead. Every line ends with CR LF, so the file
// reads back in the pair or the single layout.

#include <string>

#include "dialogue/program_state.h"

// Main-menu item 10: save the data, return to the main menu, or end the
// program (sets state.exitRequested).
void saveAndExitMenu(ProgramState& state);

// The saving dialogue: serial numbers or not, then the file name; an empty
// name writes nothing. Writes data[0..series.length-1]. A file that cannot be
// created or written is reported with its name; nothing else changes. Data
// holding a value that is not finite (nan, inf) are refused before any
// question, with a message and a RETURN pause; no file is written.
void writeDataFile(const Series& series, const Vector& data);

enum class ValueForm { fixed, exponent };

// Why a series is written in exponent form, or fixed when five decimals keep it.
enum class ExponentReason { none, allBelowOne, lostAsZero };
ExponentReason exponentReasonOf(const Series& series, const Vector& data);

// One value line of a saved file, without its line end (t counts from 0).
std::string dataFileLine(int t, double value, bool serialNumbers,
                         ValueForm form = ValueForm::fixed);
