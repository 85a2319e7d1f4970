#pragma once
// The file of the answers typed at a terminal, kept across runs and shared by
// the sessions that run at the same time: each answer is appended to it as a
// line of its own, with one write, so that sessions typing in turns keep
// every answer; now and then the file is cut to its last kHistoryLines lines
// (under an advisory lock, through a temporary that takes its place), so a
// session never finds it empty while another rewrites it.
//
// The lines are written as libedit writes its history files (a first line
// "_HiStOrY_V2_"; blanks, backslashes and control characters as octal
// escapes), so earlier runs and the file agree.

#include <cstddef>
#include <string>
#include <vector>

// The answers the file keeps: the last thousand.
constexpr std::size_t kHistoryLines = 1000;

struct HistoryFile {
  std::string path;
  // False when the history is kept in memory only: no path, a symbolic link
  // or something else than a plain file at the path (which stays as it is),
  // a file too large to be a history.
  bool usable = false;
  std::size_t appendedSinceTrim = 0;  // answers appended since the file was last looked at whole
};

// Opens the history at path (its folders are made, 0700, when missing) and
// returns its lines, oldest first, each as typed; lines longer than the
// editor's limit are left out. An absent file gives none.
std::vector<std::string> loadHistoryFile(HistoryFile& file, const std::string& path);

// Appends the answer to the history (the file is made, 0600, when missing);
// a file that cannot be written is passed over without a word.
void appendToHistoryFile(HistoryFile& file, const std::string& line);

// A line as the file holds it, and back.
std::string encodeHistoryLine(const std::string& line);
std::string decodeHistoryLine(const std::string& stored);
