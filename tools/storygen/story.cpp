/*
 * Turns the story source into pages of records and answers counting questions about the result.
 * parseStory walks the text once, line by line: a page or group header changes the current
 * position, and each text line after it is cut into records that take that position. Group changes
 * are marked in a second pass, because a record cannot know what follows it until the page is
 * complete. Malformed input leaves as a StoryError carrying the line number.
 */
#include "tools/storygen/story.h"

#include <algorithm>
#include <charconv>

namespace storygen {
namespace {

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// "page 3" -> 3; anything else -> 0.
int headerNumber(std::string_view line, std::string_view keyword) {
  // The length test comes before the index, so line[keyword.size()] is in range and at least one
  // character is left to parse.
  if (line.substr(0, keyword.size()) != keyword || line.size() <= keyword.size() + 1 ||
      line[keyword.size()] != ' ')
    return 0;
  std::string_view digits = line.substr(keyword.size() + 1);
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole remainder must be a positive int: "page 3x", "page 0" and an overflowing number all
  // give 0, and the caller goes on to treat the line as something other than this header.
  if (ec != std::errc() || end != digits.data() + digits.size() || n <= 0) return 0;
  return n;
}

StoryError errorAt(int lineNo, const std::string& what) {
  return StoryError("story line " + std::to_string(lineNo) + ": " + what);
}

// Splits one text line into records: words at spaces, "[...]" kept whole.
std::vector<std::string> splitRecords(std::string_view line, int lineNo) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (isSpace(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '[') {
      size_t close = line.find(']', i + 1);
      if (close == std::string_view::npos) throw errorAt(lineNo, "'[' without ']'");
      // "[]" yields an empty name, which is how a spacer is written.
      out.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      if (i < line.size() && !isSpace(line[i])) throw errorAt(lineNo, "text straight after ']'");
      continue;
    }
    size_t end = i;
    while (end < line.size() && !isSpace(line[end])) {
      if (line[end] == '[' || line[end] == ']') throw errorAt(lineNo, "bracket inside a word");
      ++end;
    }
    out.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace

Story parseStory(std::string_view source) {
  Story story;
  StoryPage* page = nullptr;
  int group = 0;
  int lineNo = 0;
  while (!source.empty()) {
    size_t nl = source.find('\n');
    std::string_view raw = source.substr(0, nl);
    source = nl == std::string_view::npos ? std::string_view() : source.substr(nl + 1);
    ++lineNo;
    std::string_view line = trimRight(raw);
    if (line.empty() || line.front() == '#') continue;
    if (int n = headerNumber(line, "page")) {
      story.pages.push_back(StoryPage{n, {}, lineNo});
      // Adding a page may move the vector's storage, so the pointer is taken afresh after each
      // push.
      page = &story.pages.back();
      group = 0;
      continue;
    }
    if (int g = headerNumber(line, "group")) {
      if (!page) throw errorAt(lineNo, "group before any page");
      // The group restarts at 0 with each page, so a page's first group header has to be "group
      // 1".
      if (g != group + 1) throw errorAt(lineNo, "groups must be numbered 1, 2, ... in order");
      group = g;
      continue;
    }
    if (!page || group == 0) throw errorAt(lineNo, "text before a page and group header");
    std::vector<std::string> names = splitRecords(line, lineNo);
    for (std::string& name : names) page->records.push_back(StoryRecord{std::move(name), group});
    // The trimmed line ends in a non-blank character, so splitRecords returned at least one record
    // and back() is valid.
    page->records.back().newline = true;
    if (names.size() == 1 && page->records.back().name.empty()) page->records.back().blankLine = true;
  }
  // The last record of the first group hands over to the second group.
  for (StoryPage& p : story.pages) {
    // Writing the bound as i + 1 keeps an empty page from wrapping size() - 1 around.
    for (size_t i = 0; i + 1 < p.records.size(); ++i)
      if (p.records[i].group != p.records[i + 1].group) p.records[i].lineEnd = true;
  }
  return story;
}

int wordCount(std::string_view name) {
  int words = 0;
  bool inWord = false;
  for (char c : name) {
    // Words are counted where a non-space follows a space or the start, so "a  b" gives 2 despite
    // the double space.
    bool space = c == ' ';
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

int lineCount(const StoryPage& page, int group) {
  return static_cast<int>(std::count_if(page.records.begin(), page.records.end(), [&](const StoryRecord& r) {
    return r.group == group && r.newline;
  }));
}

int recordCount(const StoryPage& page, int group) {
  return static_cast<int>(std::count_if(page.records.begin(), page.records.end(),
                                        [&](const StoryRecord& r) { return r.group == group; }));
}

}  // namespace storygen
