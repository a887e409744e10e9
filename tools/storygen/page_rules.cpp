/*
 * Checks a parsed story, and later each page's timings, against the page table's rows, and returns
 * the problems as lines of text instead of stopping at the first. The story check runs in two
 * passes: page order and count, then each page's own rules, followed by rules that hold across the
 * whole story. The helpers share one Problems list, passed by reference, and an empty list means
 * the input passed. A page number must be within 1..kPages before its row is looked up, so pages
 * outside the table are reported and skipped.
 */
#include "tools/storygen/page_rules.h"

#include <cmath>
#include <cstdio>

namespace storygen {
namespace {

constexpr const char* kPageTable = "content-src/book/pages.txt";
// The comparison is strict, so a page that must last 30000 ms passes from 29800 to 30200
// inclusive.
constexpr double kLengthToleranceMs = 200;
// With 79 characters in all, 72 leading spaces leave 7 for the two words and whatever separates
// them.
constexpr int kLastRecordSpaces = 72;
constexpr int kLastRecordLength = 79;

using tables::Spacer;

// The page whose row carries the closing spacer ends the story: the page table keeps it last.
bool closesTheStory(int page) { return page >= 1 && page <= kPages && pageShape(page).spacer == Spacer::Closing; }

struct Problems {
  std::vector<std::string> list;
  void add(int page, const std::string& rule, const std::string& detail) {
    list.push_back("page " + std::to_string(page) + ": " + rule + ": " + detail);
  }
};

std::string countDetail(const char* what, int got, int want) {
  return std::string(what) + " " + std::to_string(got) + ", the page needs " + std::to_string(want);
}

void checkCounts(const StoryPage& page, const PageShape& shape, Problems& p) {
  const int n = page.number;
  if (static_cast<int>(page.records.size()) != shape.records)
    p.add(n, "record count", countDetail("records", static_cast<int>(page.records.size()), shape.records));
  // A zero group2 in the row means the page has a single sentence group.
  const int groups = shape.group2 ? 2 : 1;
  // Both groups are counted even on a one-group page: its row wants 0 records in group 2, so a
  // stray one is reported. Only the line count is skipped there.
  for (int g = 1; g <= 2; ++g) {
    int wantRecords = g == 1 ? shape.group1 : shape.group2;
    int wantLines = g == 1 ? shape.lines1 : shape.lines2;
    int gotRecords = recordCount(page, g);
    if (gotRecords != wantRecords)
      p.add(n, "sentence groups", "group " + std::to_string(g) + " " + countDetail("has records", gotRecords, wantRecords));
    int gotLines = lineCount(page, g);
    if (g <= groups && gotLines != wantLines)
      p.add(n, "line count", "group " + std::to_string(g) + " " + countDetail("has lines", gotLines, wantLines));
  }
  // Records numbered outside 1..2 are counted in neither group above, so they are named here.
  for (const StoryRecord& r : page.records)
    if (r.group < 1 || r.group > 2) p.add(n, "sentence groups", "group " + std::to_string(r.group) + " outside 1..2");
}

void checkGroupHandover(const StoryPage& page, const PageShape& shape, Problems& p) {
  const int n = page.number;
  for (size_t i = 0; i < page.records.size(); ++i) {
    const StoryRecord& r = page.records[i];
    // Found by position, not by the record's own group: with group1 = 5 it is index 4, record 5.
    // On a one-group page it is never true, so any lineEnd there is a problem.
    const bool lastOfGroup1 = shape.group2 && static_cast<int>(i) + 1 == shape.group1;
    if (r.lineEnd && !lastOfGroup1)
      p.add(n, "lineEnd", "record " + std::to_string(i + 1) + " carries lineEnd but does not close group 1");
    if (lastOfGroup1 && !(r.lineEnd && r.newline))
      p.add(n, "lineEnd", "the last record of group 1 must carry lineEnd and newline");
  }
}

void checkSpacers(const StoryPage& page, const PageShape& shape, Problems& p) {
  const int n = page.number;
  const auto& recs = page.records;
  std::vector<size_t> spacers;
  // An empty name is what marks a record as a spacer.
  for (size_t i = 0; i < recs.size(); ++i)
    if (recs[i].name.empty()) spacers.push_back(i);
  const Spacer rule = shape.spacer;
  if (rule == Spacer::None) {
    if (!spacers.empty()) p.add(n, "spacer records", "this page has no spacer, found one at record " + std::to_string(spacers[0] + 1));
    return;
  }
  // The cases below read only spacers[0], so none or several must return here.
  if (spacers.size() != 1) {
    p.add(n, "spacer records", "needs exactly one spacer, found " + std::to_string(spacers.size()));
    return;
  }
  const size_t i = spacers[0];
  const std::string where = "the spacer at record " + std::to_string(i + 1);
  switch (rule) {
    case Spacer::AtEnd:
      if (i + 1 != recs.size()) p.add(n, "spacer records", where + " must be the page's last record");
      break;
    case Spacer::EndingALine:
      if (!recs[i].newline || recs[i].blankLine || i + 1 == recs.size())
        p.add(n, "spacer records", where + " must end a line of words in the middle of the page");
      break;
    case Spacer::Closing:
      // The i == 0 test must come before recs[i - 1], which would otherwise index out of range. In
      // a page of 10 records the spacer has to be record 9, index 8, since 8 + 2 == 10.
      if (!recs[i].blankLine || i == 0 || !recs[i - 1].newline || i + 2 != recs.size())
        p.add(n, "spacer records", where + " must be a blank line just before the last record");
      break;
    case Spacer::None:
      break;
  }
}

void checkClosingRecord(const StoryPage& page, Problems& p) {
  if (!closesTheStory(page.number) || page.records.empty()) return;
  const std::string& last = page.records.back().name;
  size_t spaces = last.find_first_not_of(' ');
  // A name that is empty or all spaces gives npos, and substr would throw on it; using the size
  // leaves an empty rest instead.
  if (spaces == std::string::npos) spaces = last.size();
  std::string_view rest = std::string_view(last).substr(spaces);
  if (static_cast<int>(spaces) != kLastRecordSpaces || wordCount(rest) != 2 ||
      codePoints(last) != kLastRecordLength)
    p.add(page.number, "closing record",
          "the last record must be two words after " + std::to_string(kLastRecordSpaces) + " spaces, " +
              std::to_string(kLastRecordLength) + " characters in all (has " + std::to_string(spaces) +
              " spaces, " + std::to_string(wordCount(rest)) + " words, " + std::to_string(codePoints(last)) +
              " characters)");
}

void checkWholeStory(const Story& story, Problems& p) {
  bool ellipsis = false, enDash = false, twoWords = false, threeWords = false;
  for (const StoryPage& page : story.pages)
    for (size_t i = 0; i < page.records.size(); ++i) {
      const std::string& name = page.records[i].name;
      ellipsis |= name.find("\u2026") != std::string::npos;
      enDash |= name.find("\u2013") != std::string::npos;
      // checkClosingRecord already demands two words of this record, so counting it would let
      // every sound story meet the two-word rule without another such phrase.
      const bool closing = closesTheStory(page.number) && i + 1 == page.records.size();
      twoWords |= !closing && wordCount(name) == 2;
      threeWords |= wordCount(name) == 3;
    }
  // These problems belong to no single page, so they are reported under the first page's number,
  // or 1 for an empty story.
  const int first = story.pages.empty() ? 1 : story.pages.front().number;
  if (!ellipsis) p.add(first, "punctuation", "the story needs at least one ellipsis (U+2026)");
  if (!enDash) p.add(first, "punctuation", "the story needs at least one en dash (U+2013)");
  if (!twoWords) p.add(first, "phrase records", "the story needs a record of two words besides the closing one");
  if (!threeWords) p.add(first, "phrase records", "the story needs a record of three words");
}

}  // namespace

// No bounds check: callers must pass 1..kPages, as page 1 is row 0.
const PageShape& pageShape(int page) { return tables::kPageRows[page - 1]; }

int codePoints(std::string_view utf8) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so an ellipsis (E2 80 A6)
  // adds one, not three.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::vector<std::string> checkStory(const Story& story) {
  Problems p;
  for (size_t i = 0; i < story.pages.size(); ++i) {
    const int n = story.pages[i].number;
    // Gaps, repeats and swaps all show up as a mismatch with the position: pages 1, 3 report page
    // 3 in position 2.
    if (n != static_cast<int>(i) + 1)
      p.add(n, "page order", "pages must run 1.." + std::to_string(kPages) + " in order, this is page " +
                                 std::to_string(n) + " in position " + std::to_string(i + 1));
  }
  if (story.pages.size() != kPages)
    p.add(static_cast<int>(story.pages.size()), "page count",
          "the story has " + std::to_string(story.pages.size()) + " pages, " + kPageTable + " has rows for " +
              std::to_string(kPages));
  for (const StoryPage& page : story.pages) {
    if (page.number < 1 || page.number > kPages) {
      p.add(page.number, "page table", std::string(kPageTable) + " has no row for this page");
      // Going on would make pageShape read outside the table.
      continue;
    }
    const PageShape& shape = pageShape(page.number);
    checkCounts(page, shape, p);
    checkGroupHandover(page, shape, p);
    checkSpacers(page, shape, p);
    checkClosingRecord(page, p);
  }
  checkWholeStory(story, p);
  return p.list;
}

std::vector<std::string> checkTimings(int page, const std::vector<TimedRecord>& records) {
  Problems p;
  int previousGroup = 1;
  double previousStart = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const TimedRecord& r = records[i];
    const std::string which = "record " + std::to_string(i + 1);
    // Written as a negation so that a NaN time, which fails every comparison, is reported too.
    if (!(r.out >= r.start)) p.add(page, "out before start", which);
    if (r.start < 0) p.add(page, "negative start", which);
    if (r.text.group < previousGroup) p.add(page, "group order", which + " goes back to an earlier group");
    // Updated even after a step back, so groups 1, 2, 1, 1 give one problem, at the third record,
    // not two.
    previousGroup = r.text.group;
    // Spacers carry no word, so they take no part in the order and overlap checks.
    if (!r.text.name.empty()) {
      if (r.start < previousStart) p.add(page, "word order", which + " starts before the word before it");
      previousStart = r.start;
      // Looks past spacers to the next word only, then stops. A word ending at 700 may be followed
      // by one starting at 700; only a later end overlaps.
      for (size_t j = i + 1; j < records.size(); ++j) {
        if (records[j].text.name.empty()) continue;
        if (r.out > records[j].start) p.add(page, "overlap", which + " ends after the next word starts");
        break;
      }
    }
  }
  if (!records.empty()) {
    // The page's length is the last record's out, even when that record is a spacer.
    const double length = records.back().out;
    const double want = pageShape(page).lengthMs;
    if (std::fabs(length - want) > kLengthToleranceMs) {
      char detail[96];
      std::snprintf(detail, sizeof detail, "%.0f ms, the page needs %.0f ms (within %.0f)", length, want,
                    kLengthToleranceMs);
      p.add(page, "narration length", detail);
    }
  }
  return p.list;
}

}  // namespace storygen
