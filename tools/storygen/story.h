#pragma once
// The story source: pages of sentence groups of lines of records, as written
// in content-src/story/story.txt.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace storygen {

// One shown record of a page: a word with its punctuation, a phrase, or a spacer.
struct StoryRecord {
  std::string name;        // exactly as shown; empty for a spacer
  int group = 1;           // sentence group, 1-based
  bool newline = false;    // last record of its line
  bool lineEnd = false;    // last record of its sentence group on a page of two groups
  bool blankLine = false;  // a spacer standing alone on its line
};

struct StoryPage {
  int number = 0;
  std::vector<StoryRecord> records;
  int sourceLine = 0;  // where "page N" stands in the source, for messages
};

struct Story {
  std::vector<StoryPage> pages;
};

// A source that cannot be read as a story; the message names the source line.
struct StoryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses the story source; throws StoryError on malformed text.
Story parseStory(std::string_view source);

// Number of words in a record's name (0 for a spacer).
int wordCount(std::string_view name);

// Number of lines of a sentence group as the page shows them, blank lines included.
int lineCount(const StoryPage& page, int group);

// Number of records of a sentence group.
int recordCount(const StoryPage& page, int group);

}  // namespace storygen
