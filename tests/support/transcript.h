#pragma once
// Reading what the program wrote: transcripts, figure files and logs.

#include <string>
#include <vector>

// True when the text holds the part.
bool contains(const std::string& text, const std::string& part);
// How often the part stands in the text (overlapping places counted).
int countOf(const std::string& text, const std::string& part);
// True when the parts stand in the text in this order, none overlapping the next.
bool containsInOrder(const std::string& text, const std::vector<std::string>& parts);
// The lines of the text without their line ends.
std::vector<std::string> linesOf(const std::string& text);
