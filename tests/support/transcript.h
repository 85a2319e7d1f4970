#pragma once
// Reading what the program wrote: transcripts, figure files and logs.
//
// contains() and containsInOrder() are assertions: a failing
// EXPECT_TRUE(contains(text, part)) prints the part looked for and the text
// searched, so a red test names what was missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Success when the text holds the part; the message shows both either way.
testing::AssertionResult contains(const std::string& text, const std::string& part);
// How often the part stands in the text (overlapping places counted).
int countOf(const std::string& text, const std::string& part);
// Success when the parts stand in the text in this order, none overlapping the
// next; a failure names the first part not found after its predecessors.
testing::AssertionResult containsInOrder(const std::string& text,
                                         const std::vector<std::string>& parts);
// The lines of the text without their line ends.
std::vector<std::string> linesOf(const std::string& text);
