#pragma once
// Checks that every line of the story fits on the book's text pad, measured
// with the story font's real metrics the way the read-along layout advances.

#include <string>
#include <vector>

#include "tools/storygen/story.h"

namespace storygen {

// The problems of lines that run past the pad, narrow (size 12) and wide (size 14); empty when all fit.
// Throws std::runtime_error if the font cannot be opened.
std::vector<std::string> checkLineFit(const Story& story, const std::string& fontPath);

}  // namespace storygen
