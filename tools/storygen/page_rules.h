#pragma once
// What every page of the story must hold, and the checks that refuse a story
// (or its timings) that breaks it. Each problem names its page and rule.

#include <string>
#include <vector>

#include "tools/storygen/story.h"

namespace storygen {

inline constexpr int kPages = 14;

// Shape of one page: record and line counts per sentence group, narration length, text image size.
struct PageShape {
  int records;
  int group1, group2;  // group2 is 0 on a page of one group
  int lines1, lines2;
  double lengthMs;     // the `out` of the page's last record
  int imageWidth, imageHeight;
};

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
