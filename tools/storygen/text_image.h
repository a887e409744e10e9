#pragma once
// The page text card the child reads from while recording: every line of the
// page set in the story font on a paper-coloured card.

#include <string>

#include "tools/storygen/story.h"

namespace storygen {

// Writes the card for a page at width x height (1x) to path, and at twice the size to its "@2x" twin.
// Throws std::runtime_error.
void writeTextImage(const StoryPage& page, const std::string& fontPath, int width, int height, const std::string& path);

// "dir/x.png" -> "dir/x@2x.png".
std::string doubleSizePath(const std::string& path);

}  // namespace storygen
