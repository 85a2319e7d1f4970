#pragma once
// Reading one text line with bounded storage, for the console's answers and
// for data files alike.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Input lines, answers and data-file lines alike, are cut to this many characters.
constexpr std::size_t kMaxLineLength = 255;
// An answer that names a file may be longer by the blanks around the name.
constexpr std::size_t kMaxFileNameAnswer = 4 * kMaxLineLength;

// Reads the next line of in into line: the LF ends the line and is dropped,
// a CR just before it is dropped too, and the line is cut to kMaxLineLength
// (255) characters. Characters beyond the cut are skipped without being
// stored, so an endless line (a device, a pasted megabyte) keeps memory
// bounded. A last line without a line end counts. Returns false, with line
// empty and the stream's eof and fail states set, when no character was left.
// A read that fails (an I/O error) also returns false, with the bad state set
// and errno telling the reason; the part of the line read before it is lost.
bool readBoundedLine(std::istream& in, std::string& line);
// The same with the cut at limit characters; cut tells whether the line was
// longer (characters were skipped).
bool readBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& cut);
// The same for a data file: a lone CR ends a line too, as in the text files of
// classic Mac OS; LF and CR LF end one as above. The line never holds a CR.
bool readDataLine(std::istream& in, std::string& line, std::size_t limit, bool& cut);

// The lines of the rest of a stream taken in blocks, for a pass over a whole
// file: line ends as readDataLine takes them, lines of any length, each line
// looked at where it lies in the block (copied only when it spans two).
struct BlockLines {
  std::istream* in = nullptr;
  std::vector<char> block;
  std::size_t next = 0;  // block[next, filled) is not yet taken
  std::size_t filled = 0;
  std::string spanning;  // a line begun in an earlier block
};

// Starts taking the lines of in from where it stands.
BlockLines blockLinesOf(std::istream& in);

// The next line, valid until the next call; false at the end of the stream
// or when a read fails, with the stream's states and errno as readDataLine
// leaves them.
bool nextBlockLine(BlockLines& lines, std::string_view& line);

// Whether a character is left after the lines taken so far.
bool blockLinesLeft(BlockLines& lines);
