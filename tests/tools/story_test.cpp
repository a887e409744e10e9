// The story as the app gets it: the compiled word tables against the page
// table, the narration files against the tables, and the story checker's refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/book/word_table.h"
#include "tables/pages.h"
#include "tests/tools/mixer_decode.h"
#include "tools/storygen/page_rules.h"
#include "tools/storygen/spoken_text.h"
#include "tools/storygen/story.h"

namespace {

using app::book::kPageCount;
using app::book::WordRecord;
using app::book::wordTable;
using tables::Spacer;

// The page table the book is laid out for: content-src/book/pages.txt, row n for page n.
const tables::PageRow& row(int page) { return tables::kPageRows[page - 1]; }

// The cast is needed because isalnum is undefined for negative values, which the bytes of UTF-8
// punctuation become where char is signed. In the default C locale those bytes are not
// alphanumeric, so a record holding only a dash or an ellipsis is no word.
bool holdsWord(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

int count(std::span<const WordRecord> t, auto pred) { return static_cast<int>(std::count_if(t.begin(), t.end(), pred)); }

// Counts each compiled table's records, groups and lines and compares them with the page's row,
// then walks the records for the rules that hold from one to the next.
TEST(StoryTables, FollowThePageTable) {
  for (int page = 1; page <= kPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const tables::PageRow& e = row(page);
    const auto t = wordTable(page);
    ASSERT_EQ(static_cast<int>(t.size()), e.records);
    for (int g = 1; g <= 2; ++g) {
      EXPECT_EQ(count(t, [&](const WordRecord& r) { return r.Group == g; }), g == 1 ? e.group1 : e.group2) << "group " << g;
      // On a page without a second group the line count of group 2 is not compared. Its record
      // count still is, and must be 0.
      if (g == 1 || e.group2) {
        EXPECT_EQ(count(t, [&](const WordRecord& r) { return r.Group == g && r.newline; }), g == 1 ? e.lines1 : e.lines2)
            << "lines of group " << g;
      }
    }
    // lineEnd marks only the hand-over from group 1 to group 2.
    const int lineEnds = count(t, [](const WordRecord& r) { return r.lineEnd; });
    if (e.group2) {
      EXPECT_EQ(lineEnds, 1);
      // The hand-over sits on the last record of group 1, which is at index group1 - 1 because the
      // table counts from 0. That record must also end its line, so that group 2 begins on a new
      // one.
      EXPECT_TRUE(t[e.group1 - 1].lineEnd && t[e.group1 - 1].newline);
    } else {
      EXPECT_EQ(lineEnds, 0);
    }
    int group = 1;
    for (size_t i = 0; i < t.size(); ++i) {
      SCOPED_TRACE("record " + std::to_string(i + 1));
      // The group seen last is the lower bound for the next record, so the numbers may go from 1
      // to 2 but not back. Together with the upper bound this makes each group one unbroken
      // stretch.
      EXPECT_GE(t[i].Group, group);
      EXPECT_LE(t[i].Group, 2);
      group = t[i].Group;
      EXPECT_GE(t[i].out, t[i].start);
      EXPECT_EQ(t[i].dur, 0);
    }
    EXPECT_NEAR(t.back().out, e.lengthMs, 200);
  }
  // Page numbers start at 1. The numbers just outside the range, on both sides, give an empty
  // table rather than a neighbour's records.
  EXPECT_TRUE(wordTable(0).empty());
  EXPECT_TRUE(wordTable(kPageCount + 1).empty());
}

TEST(StoryTables, SpacersPhrasesAndPunctuationStandWhereTheBookNeedsThem) {
  for (int page = 1; page <= kPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const auto t = wordTable(page);
    // A spacer is a record with an empty name. Their positions are gathered first, and the kind of
    // spacer in the page's row then decides how many there may be and where.
    std::vector<size_t> spacers;
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i].name.empty()) spacers.push_back(i);
    switch (row(page).spacer) {
      case Spacer::AtEnd:
        ASSERT_EQ(spacers.size(), 1u);
        EXPECT_EQ(spacers[0], t.size() - 1);
        break;
      case Spacer::EndingALine:
        ASSERT_EQ(spacers.size(), 1u);
        // The spacer itself carries the line break and the word before it does not, so the blank
        // takes up the end of that line. It must also have records after it, which tells this kind
        // from a spacer at the end.
        EXPECT_TRUE(t[spacers[0]].newline);
        EXPECT_FALSE(t[spacers[0] - 1].newline);
        EXPECT_LT(spacers[0], t.size() - 1);
        break;
      case Spacer::Closing: {
        EXPECT_EQ(page, kPageCount) << "the story closes on its last page";
        ASSERT_EQ(spacers.size(), 1u);
        const WordRecord& blank = t[spacers[0]];
        // The last page ends with a blank record and then the closing words. The blank has zero
        // for both times, so it takes no part in the narration, and the record before it must end
        // its line.
        EXPECT_EQ(spacers[0], t.size() - 2);
        EXPECT_TRUE(t[spacers[0] - 1].newline);
        EXPECT_EQ(blank.start, 0);
        EXPECT_EQ(blank.out, 0);
        const std::string_view last = t.back().name;
        EXPECT_EQ(last.size(), 79u);
        // The closing words are pushed into place by 72 leading spaces. The name is 79 bytes long,
        // which leaves 7 for the words, as in "The end": 3 letters, a space and 3 letters.
        EXPECT_EQ(last.find_first_not_of(' '), 72u);
        EXPECT_EQ(std::count(last.begin() + 72, last.end(), ' '), 1) << "two words";
        break;
      }
      case Spacer::None:
        EXPECT_TRUE(spacers.empty());
    }
  }
  // These three are asked of the book as a whole. One record with each feature is enough, on
  // whichever page it stands.
  bool ellipsis = false, enDash = false, threeWords = false;
  for (int page = 1; page <= kPageCount; ++page)
    for (const WordRecord& r : wordTable(page)) {
      ellipsis |= r.name.find("\u2026") != std::string_view::npos;
      enDash |= r.name.find("\u2013") != std::string_view::npos;
      // Two spaces inside a name mean three words shown as one record. The test of the first
      // character keeps out names that are indented with spaces.
      threeWords |= holdsWord(r.name) && std::count(r.name.begin(), r.name.end(), ' ') == 2 && r.name.front() != ' ';
    }
  EXPECT_TRUE(ellipsis);
  EXPECT_TRUE(enDash);
  EXPECT_TRUE(threeWords);
}

// The narrations decoded the way the app plays them: SDL_mixer at the mixer's 44100 Hz.
class StoryNarration : public ::testing::Test {
 protected:
  static constexpr int kRate = testsound::kMixerRate;
  // Static, so that the tests of this suite share one decoding of the narrations, made in
  // SetUpTestSuite. The tests only read it. Page n is at index n - 1.
  static inline std::array<std::vector<float>, kPageCount> pages;  // mono, -1..1
  static inline std::string failure;

  static void SetUpTestSuite() {
    std::vector<std::string> paths;
    for (int p = 1; p <= kPageCount; ++p)
      paths.push_back(std::string(PEBBLE_TEST_CONTENT_DIR) + "/audio/page" + std::to_string(p) + ".mp3");
    const testsound::MixerDecode decoded = testsound::decodeWithMixer(paths);
    failure = decoded.failure;
    // An error here is only stored, and pages stays empty. SetUp then reports the stored text in
    // each test of the suite, and its fatal failure keeps the test body from running on empty
    // samples.
    if (!failure.empty()) return;
    const int channels = decoded.channels;
    for (size_t p = 0; p < pages.size(); ++p) {
      const std::vector<float>& pcm = decoded.samples[p];
      auto& out = pages[p];
      // Each frame holds one sample per channel, and their average becomes the mono sample. With
      // two channels, frame 3 is the mean of pcm[6] and pcm[7]. The mixer's own channel count is
      // used, so the mix does not depend on getting the stereo that was asked for.
      out.resize(pcm.size() / channels);
      for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += pcm[i * channels + c];
        out[i] = sum / channels;
      }
    }
  }

  void SetUp() override {
    if (!failure.empty()) FAIL() << failure;
  }

  // Speech is a 2 ms stretch louder than about -50 dBFS.
  static constexpr double kWindowMs = 2, kLoud = 0.003;

  // Rounds to the nearest sample: at 44100 Hz, 20 ms is 882 samples, and the 2 ms window is 88
  // samples (88.2 before rounding).
  static size_t sampleAt(double ms) { return static_cast<size_t>(std::llround(ms * kRate / 1000)); }

  static bool loudAt(const std::vector<float>& s, size_t at) {
    const size_t n = sampleAt(kWindowMs);
    // A window that would run past the end counts as quiet, so a search may be given a limit at or
    // beyond the end of the file.
    if (at + n > s.size()) return false;
    double sum = 0;
    for (size_t i = at; i < at + n; ++i) sum += s[i] * s[i];
    // The level is the root mean square over the window, so a single stray sample weighs less than
    // sustained sound.
    return std::sqrt(sum / n) >= kLoud;
  }

  // Milliseconds from `fromMs` to the first speech, looked for until toMs; -1 if none.
  static double firstSpeech(const std::vector<float>& s, double fromMs, double toMs) {
    // Half a millisecond is 22 samples, a quarter of the window, so successive windows overlap and
    // an onset is found to within about one step. toMs limits where a window begins; the last one
    // may reach up to 2 ms beyond it.
    const size_t step = sampleAt(0.5);
    for (size_t at = sampleAt(fromMs); at < sampleAt(toMs); at += step)
      if (loudAt(s, at)) return (at - sampleAt(fromMs)) * 1000.0 / kRate;
    return -1;
  }
};

TEST_F(StoryNarration, EveryWordSoundsWithinTwentyMillisecondsOfItsStart) {
  for (int page = 1; page <= kPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const auto& s = pages[page - 1];
    const auto t = wordTable(page);
    // previousOut is the end of the last record that held a word. Spacers and lone punctuation are
    // skipped before it is updated, so a pause is measured from word to word across them.
    double worst = 0, previousOut = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      const WordRecord& r = t[i];
      if (!holdsWord(r.name)) continue;
      SCOPED_TRACE("record " + std::to_string(i + 1) + " \"" + std::string(r.name) + "\"");
      // The search stays inside the record's own time, and the result counts from its start. A
      // word that is silent throughout gives -1, which the assertion below catches before the 20
      // ms limit would let it pass.
      const double onset = firstSpeech(s, r.start, r.out);
      ASSERT_GE(onset, 0) << "no speech inside [" << r.start << ", " << r.out << "]";
      EXPECT_LE(onset, 20);
      worst = std::max(worst, onset);
      // After a pause, nothing is heard before the start: the timing is not late either.
      if (r.start - previousOut > 60) {
        // A margin of 20 ms is left at both ends for the tail of one word and the onset of the
        // next. After a word ending at 1000, a word starting at 1100 has 1020 to 1080 searched.
        // The 60 ms condition keeps that stretch longer than 20 ms. A result below 0 means that
        // nothing was heard.
        EXPECT_LT(firstSpeech(s, previousOut + 20, r.start - 20), 0) << "speech in the pause before the word";
      }
      previousOut = r.out;
    }
    std::printf("page %2d: worst onset %.1f ms after start\n", page, worst);
  }
}

TEST_F(StoryNarration, FilesLastAsLongAsTheirTables) {
  for (int page = 1; page <= kPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const double fileMs = pages[page - 1].size() * 1000.0 / kRate;
    const double lastOut = wordTable(page).back().out;
    EXPECT_NEAR(lastOut, row(page).lengthMs, 200);
    // The audio must cover the table to its last record, or that record would outlast the sound.
    // At most one second may follow it.
    EXPECT_GE(fileMs, lastOut);
    EXPECT_LE(fileMs, lastOut + 1000);
    // Nothing speaks after the last word has ended.
    double lastWordOut = 0;
    // Each record with a word overwrites the value, so the last one wins. The table's final record
    // may be a spacer, whose end says nothing about when speech stops.
    for (const WordRecord& r : wordTable(page))
      if (holdsWord(r.name)) lastWordOut = r.out;
    EXPECT_LT(firstSpeech(pages[page - 1], lastWordOut + 20, fileMs), 0);
  }
}

// Loudness as a broadcast meter reads it: ffmpeg's EBU R128 filter, independent of the generator.
double meteredLoudness(const std::string& path) {
  // ffmpeg writes the filter's summary to its error stream, so that is merged into the output the
  // pipe reads. The null output discards the audio itself.
  const std::string command = "ffmpeg -nostdin -nostats -hide_banner -i '" + path + "' -af ebur128 -f null - 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return NAN;
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) return NAN;
  // The summary at the end: "Integrated loudness:\n    I:         -18.0 LUFS".
  const size_t summary = out.rfind("Integrated loudness:");
  // The filter also logs readings while it runs, and those carry an "I:" of their own. Starting
  // from the last "Integrated loudness:" heading makes sure that the final figure is taken. A
  // missing heading is passed on as npos and ends as NAN.
  const size_t at = summary == std::string::npos ? summary : out.find("I:", summary);
  // Two characters skip "I:" itself. atof then passes over the spaces and stops at the unit, so
  // "I:         -18.0 LUFS" gives -18.
  return at == std::string::npos ? NAN : std::atof(out.c_str() + at + 2);
}

TEST_F(StoryNarration, EveryPageIsEquallyLoudAndNeverClips) {
  // The starting values lie outside the accepted range on the far side, so the first page measured
  // replaces both.
  double quietest = 0, loudest = -100;
  for (int page = 1; page <= kPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string path = std::string(PEBBLE_TEST_CONTENT_DIR) + "/audio/page" + std::to_string(page) + ".mp3";
    const double lufs = meteredLoudness(path);
    ASSERT_FALSE(std::isnan(lufs)) << "ffmpeg could not measure " << path;
    EXPECT_NEAR(lufs, -18, 1);
    quietest = std::min(quietest, lufs);
    loudest = std::max(loudest, lufs);
    float peak = 0;
    for (float v : pages[page - 1]) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.98f) << "decoded peak at full scale";
    std::printf("page %2d: %.1f LUFS, peak %.2f\n", page, lufs, peak);
  }
  // The limit for a page allows a spread of 2 LU, from -19 to -17, and this one halves it. Pages
  // at -17.2 and -18.8 would each pass alone but differ by 1.6, enough to hear when the page is
  // turned.
  EXPECT_LE(loudest - quietest, 1.0);
}

TEST(StoryNarrationFiles, AreMonoAt44100HertzWithTheLameTag) {
  for (int page = 1; page <= kPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    // The raw header is read here because decoding hides these facts: the mixer delivers its own
    // rate and channel count whatever the file has.
    std::ifstream in(std::string(PEBBLE_TEST_CONTENT_DIR) + "/audio/page" + std::to_string(page) + ".mp3", std::ios::binary);
    std::string head(400, '\0');
    in.read(head.data(), head.size());
    ASSERT_TRUE(in);
    const auto byte = [&](int i) { return static_cast<unsigned char>(head[i]); };
    // The file must open directly with an MPEG frame, whose sync bits begin with 0xff. The fields
    // tested next are at fixed places in that header, so this check is fatal.
    ASSERT_EQ(byte(0), 0xff);
    // The mask drops the lowest bit, which only tells whether a checksum follows, so both 0xfa and
    // 0xfb are accepted.
    EXPECT_EQ(byte(1) & 0xfe, 0xfa) << "MPEG-1 layer III";
    EXPECT_EQ((byte(2) >> 2) & 3, 0) << "44100 Hz";
    EXPECT_EQ(byte(3) >> 6, 3) << "single channel";
    EXPECT_NE(head.find("LAME"), std::string::npos);
  }
}

TEST(StorySpokenText, ReadsWhatThePageShowsWithNamesRespelledAndOneTokenCountPerRecord) {
  const storygen::Story story = storygen::parseStory(
      "page 1\ngroup 1\n\u201cShh,\u201d says Granny Tess's friend in Pebbleby \u2013 [Cluck, cluck!] Off\u2026\n[]\n"
      "[   The end]\n");
  const storygen::SpokenText st = storygen::spokenTextOf(story.pages.at(0));
  // The lone dash becomes a comma on the word before it and the ellipsis becomes three dots. The
  // empty record and the closing indentation leave nothing in the text.
  EXPECT_EQ(st.text, "\"Shuh,\" says Granny Tesses friend in Pebble-bee, Cluck, cluck! Off... The end ");
  // There is one entry per record, in order: the dash and the empty record count 0, while "Cluck,
  // cluck!" and "The end" count 2 each. The sum is therefore the number of spoken words.
  EXPECT_EQ(st.tokens, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 2, 1, 0, 2}));
  for (char c : st.text) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "the synthesizer reads ASCII only";
}

// The story checker, on the real story and on broken copies of it.
std::string storySource() {
  std::ifstream in(std::string(PEBBLE_SOURCE_DIR) + "/content-src/story/story.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Changes the first occurrence only. If the story was edited and the phrase is gone, the failure
// names it, and the text comes back unchanged.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << "the story no longer holds: " << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(StoryChecker, AcceptsTheStory) {
  const auto problems = storygen::checkStory(storygen::parseStory(storySource()));
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Each case edits a copy of the real story and looks for its problem anywhere in the joined list,
// so an edit may raise other problems as well.
TEST(StoryChecker, RefusesBrokenStoriesNamingPageAndRule) {
  const std::string story = storySource();
  const std::string spaces72(72, ' ');
  const std::string last = "page " + std::to_string(kPageCount);
  const std::string extra = "page " + std::to_string(kPageCount + 1);
  struct Case {
    const char* what;
    std::string source;
    std::string problem;
  };
  // Some edits balance themselves so that only the intended rule is tested. Writing "it's" for "it
  // is" loses one record and "little" adds one in another place, so the page's total holds while
  // its groups shift. Likewise "too" takes the place of the mid-page spacer and keeps the record
  // count.
  const Case cases[] = {
      {"a word gone", replaced(story, "comes over the hill", "comes the hill"), "page 3: record count"},
      {"a word moved between groups",
       replaced(replaced(story, "because it is cold!", "because it's cold!"), "shouts Pip.", "shouts little Pip."),
       "page 5: sentence groups"},
      {"two lines joined", replaced(story, "with three\nred cherries", "with three red cherries"),
       "page 2: line count"},
      {"the mid-page spacer gone", replaced(story, "after it, slowly. []", "after it, slowly. too"),
       "page 7: spacer records"},
      {"a spacer where none belongs", replaced(story, "Off they go!", "Off they []"), "page 4: spacer records"},
      {"a closing record with 71 spaces", replaced(story, "[" + spaces72 + "The end]", "[" + spaces72.substr(1) + "The end]"),
       last + ": closing record"},
      {"no ellipsis left", [&] {
         std::string s = story;
         // The ellipsis takes three bytes in UTF-8, hence the length replaced. The loop ends when
         // none is left, because the full stop put in cannot match again.
         for (size_t at; (at = s.find("\u2026")) != std::string::npos;) s.replace(at, 3, ".");
         return s;
       }(), "punctuation: the story needs at least one ellipsis"},
      {"the last page missing", story.substr(0, story.find(last + "\n")),
       "page count: the story has " + std::to_string(kPageCount - 1) + " pages, content-src/book/pages.txt has rows for " +
           std::to_string(kPageCount)},
      {"a page the page table lacks", story + "\n" + extra + "\ngroup 1\nOne more page.\n",
       extra + ": page table: content-src/book/pages.txt has no row for this page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto problems = storygen::checkStory(storygen::parseStory(c.source));
    const std::string all = joined(problems);
    EXPECT_NE(all.find(c.problem), std::string::npos) << all;
  }
}

TEST(StoryChecker, MalformedSourceNamesTheLine) {
  const struct {
    const char* source;
    const char* line;
  } cases[] = {
      {"page 1\ngroup 1\nan [open bracket\n", "story line 3"},
      {"page 1\nwords before a group\n", "story line 2"},
      {"page 1\ngroup 2\nwords\n", "story line 2"},
  };
  for (const auto& c : cases) {
    try {
      // These sources fail while being parsed, before any check of the story's rules, so a normal
      // return is itself the failure. Lines count from 1, with the "page 1" line as the first.
      storygen::parseStory(c.source);
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const storygen::StoryError& e) {
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
  }
}

TEST(StoryChecker, RefusesTimingsThatBreakTheRecordRules) {
  const storygen::Story story = storygen::parseStory(storySource());
  const storygen::StoryPage& page3 = story.pages.at(2);
  std::vector<storygen::TimedRecord> good;
  // Builds timings that keep the rules: records start 400 ms apart and last 300 ms, which leaves
  // 100 ms between them. Record 5, at index 4, runs from 2000 to 2300, and the next starts at
  // 2400.
  for (size_t i = 0; i < page3.records.size(); ++i)
    good.push_back({page3.records[i], 400.0 + i * 400, 400.0 + i * 400 + 300});
  // The last record is stretched so that the narration's end suits the length set for page 3.
  good.back().out = 22100;
  // The unbroken timings must pass first, or the refusals below would not show that the changes
  // caused them.
  ASSERT_TRUE(storygen::checkTimings(3, good).empty()) << joined(storygen::checkTimings(3, good));

  // Each change is made on a fresh copy, so the cases do not build on one another.
  auto broken = [&](auto change) {
    auto t = good;
    change(t);
    return joined(storygen::checkTimings(3, t));
  };
  EXPECT_NE(broken([](auto& t) { t[4].out = t[4].start - 1; }).find("page 3: out before start: record 5"), std::string::npos);
  EXPECT_NE(broken([](auto& t) { t[4].out = t[5].start + 50; }).find("page 3: overlap: record 5"), std::string::npos);
  EXPECT_NE(broken([](auto& t) { t.back().out = 22400; }).find("page 3: narration length"), std::string::npos);
  // Record 8, at index 7, is put into group 2 while record 9 stays in group 1. The fall back from
  // 2 to 1 shows at record 9, so that is the one named.
  EXPECT_NE(broken([](auto& t) { t[7].text.group = 2; }).find("page 3: group order: record 9"), std::string::npos);
}

TEST(StorySpokenText, EveryRecordOfTheStoryThatHoldsAWordGetsATokenAndNoOtherDoes) {
  for (const storygen::StoryPage& page : storygen::parseStory(storySource()).pages) {
    const storygen::SpokenText st = storygen::spokenTextOf(page);
    ASSERT_EQ(st.tokens.size(), page.records.size());
    for (size_t i = 0; i < page.records.size(); ++i)
      EXPECT_EQ(st.tokens[i], storygen::holdsWord(page.records[i].name) ? storygen::wordCount(page.records[i].name) : 0) << "page " << page.number << " record " << i + 1;
  }
}

}  // namespace
