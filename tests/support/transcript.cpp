/*
 * Plain substring searches and a line splitter for what the program wrote; the assertions append
 * the searched text to their message through shown().
 */
#include "support/transcript.h"

#include <sstream>

namespace {

// The text searched, fenced so that leading and trailing blanks show.
std::string shown(const std::string& text) { return "\n--- text searched ---\n" + text + "\n---"; }

}  // namespace

testing::AssertionResult contains(const std::string& text, const std::string& part) {
  // An empty part is found at position 0, so it succeeds in any text.
  if (text.find(part) != std::string::npos)
    return testing::AssertionSuccess() << "the text holds \"" << part << "\"" << shown(text);
  return testing::AssertionFailure() << "the text lacks \"" << part << "\"" << shown(text);
}

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  // Moves on by one character, not by the length of the part, so "aa" is counted twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

testing::AssertionResult containsInOrder(const std::string& text,
                                         const std::vector<std::string>& parts) {
  std::size_t from = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::size_t at = text.find(parts[k], from);
    if (at == std::string::npos) {
      return testing::AssertionFailure()
             << "part " << k + 1 << " of " << parts.size() << ", \"" << parts[k]
             << "\", is not in the text" << (k > 0 ? " after the parts before it" : "")
             << shown(text);
    }
    // The next search starts behind this part: "ab" then "b" fails on "ab" but succeeds on "abb".
    from = at + parts[k].size();
  }
  return testing::AssertionSuccess()
         << "the text holds the " << parts.size() << " parts in order" << shown(text);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line, while an inner one does: "a\n\nb\n" gives "a", "" and "b".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
