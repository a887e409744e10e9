#pragma once
// The story's word tables: one record per shown word of a page, timed against
// that page's narration "content/audio/pageN.mp3". The data is generated from
// content-src/story/story.txt at build time.

#include <span>
#include <string_view>

#include "tables/counts.h"

namespace app::book {

// One word (or spacer, or short phrase) of a page and when the narrator says it.
struct WordRecord {
  double start;           // ms after the narration starts at which the word begins
  double out;             // ms at which the word's sound ends; never below start
  double dur;             // always 0; carried for the record's form only
  std::string_view name;  // the shown text: usually one word with punctuation, may be empty
  int Group;              // 1-based sentence group; never decreases along a table
  bool newline;           // the record ends its line
  bool lineEnd;           // the record is the last of its sentence group
};

// Number of story pages: the rows of content-src/book/pages.txt.
inline constexpr int kPageCount = tables::kPageCount;

// Word table of page n (1..kPageCount) in reading order; empty for any other n.
std::span<const WordRecord> wordTable(int page);

}  // namespace app::book
