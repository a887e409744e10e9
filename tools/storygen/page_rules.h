#pragma once
// What every page of the story must hold, and the checks that refuse a story
// (or its timings) that breaks it. Each problem names its page and rule.

#include <string>
#include <vector>

#include "tables/pages.h"
#include "tools/storygen/story.h"

namespace storygen {

// The pages the story must have: the rows of content-src/book/pages.txt.
inline constexpr int kPages = tables::kPageCount;

// Shape of one page, its row of the page table: record and line counts per sentence group,
// narration length, where its spacer stands, text image size.
using PageShape = tables::PageRow;

// Shape of page n (1..kPages).
const PageShape& pageShape(int page);

// The problems of a parsed story against the page shapes and the record rules; empty when sound.
std::vector<std::string> checkStory(const Story& story);

// A record with its narration times, as the generator made them.
struct TimedRecord {
  StoryRecord text;
  double start = 0, out = 0;
};

// The problems of one page's timings (invariants of the timing record, narration length).
std::vector<std::string> checkTimings(int page, const std::vector<TimedRecord>& records);

// Number of Unicode code points in UTF-8 text.
int codePoints(std::string_view utf8);

}  // namespace storygen
