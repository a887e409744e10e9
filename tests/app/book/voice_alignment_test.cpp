/*
 * Checks how a recording of a page being read aloud becomes a word table with new times.
 * Hand-built alignments go straight into retimed, which makes it possible to say exactly which
 * words were missed and where the sound paused. Synthesised recordings take the whole path: the
 * samples go through a ForcedAligner into alignToRecording, and the resulting starts are compared
 * with those the synthesiser gave. Tables from both routes are held to the same rules by
 * timingProblems. The last tests cover readings that have to be refused and an alignment that is
 * cancelled.
 */
#include "app/book/voice_alignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>

#include "tests/support/reading_set.h"
#include "tools/storygen/page_rules.h"

namespace app::book {
namespace {

namespace fs = std::filesystem;
using test_support::SpokenPage;

plat::speech::SpeechModel storyModel() {
  // The explicit std::string makes the + join text; two string literals or plain pointers could
  // not be added this way.
  return plat::speech::systemSpeechModel(std::string(PEBBLE_TEST_CONTENT_DIR) + "/speech/pronunciations.dict");
}

std::vector<std::string> recordNames(std::span<const WordRecord> table) {
  std::vector<std::string> names;
  for (const WordRecord& r : table) names.emplace_back(r.name);
  return names;
}

// The rules the story tool holds every narration's table to, but the narration's own length.
std::vector<std::string> timingProblems(int page, std::span<const WordRecord> table) {
  std::vector<storygen::TimedRecord> timed;
  for (const WordRecord& r : table) {
    storygen::TimedRecord t;
    t.text.name = std::string(r.name);
    t.text.group = r.Group;
    t.start = r.start;
    t.out = r.out;
    timed.push_back(t);
  }
  std::vector<std::string> problems = storygen::checkTimings(page, timed);
  // These problems are picked out by their wording, so a change to that phrase in checkTimings
  // would bring them back here. A reader's recording need not last as long as the narration, which
  // is why they do not count.
  std::erase_if(problems, [](const std::string& p) { return p.find("narration length") != std::string::npos; });
  return problems;
}

TEST(SpokenWords, RecordsAreSpelledAsTheRecogniserKnowsThem) {
  const struct {
    std::string_view name;
    std::vector<std::string> words;
  } cases[] = {
      {"Pebbleby.", {"pebbleby"}},
      {"\u201cDon\u2019t", {"don't"}},
      {"Tess\u2019s", {"tess's"}},
      {"[Cluck, cluck!]", {"cluck", "cluck"}},
      {"away\u2026", {"away"}},
      {"\u2013", {}},
      {"", {}},
      {"    The End", {"the", "end"}},
      {"friends\u2019", {"friends"}},
  };
  for (const auto& c : cases) EXPECT_EQ(spokenWords(c.name), c.words) << c.name;
}

// An alignment of page's words that heard word w at [400 w, 400 w + 300] ms, shifted by the
// pauses given (ms added before the word), over a recording that sounds throughout.
plat::speech::Alignment heardEvery400Ms(int page, std::vector<std::pair<size_t, double>> pausesBefore = {}) {
  const std::vector<std::string> words = test_support::pageWords(wordTable(page));
  plat::speech::Alignment heard;
  heard.words.resize(words.size());
  double shift = 0;
  // shift is never reset, so a pause moves its word and all later ones. With {25, 2000}, word 24
  // starts at 9600 and word 25 at 12000 in place of 10000.
  for (size_t w = 0; w < words.size(); ++w) {
    for (const auto& [at, ms] : pausesBefore)
      if (at == w) shift += ms;
    heard.words[w] = plat::speech::WordSpan{400.0 * w + shift, 400.0 * w + shift + 300};
  }
  heard.wordsRead = words.size();
  heard.heardShare = 1;
  heard.lengthMs = heard.words.back()->endMs + 500;
  heard.sounded = {{0, heard.lengthMs}};
  return heard;
}

TEST(Retimed, WordsNotHeardAreSpreadOverTheirGapAsTheNarratorSpacesThem) {
  const auto table = wordTable(1);
  // Words 20..24 not heard, in a gap made 2 s longer than the others: the child read them slowly.
  plat::speech::Alignment heard = heardEvery400Ms(1, {{25, 2000}});
  for (size_t w = 20; w < 25; ++w) heard.words[w].reset();
  heard.heardShare = 1 - 5.0 / static_cast<double>(heard.words.size());
  const FollowedReading followed = retimed(table, heard);
  const std::vector<WordRecord>& out = followed.table;
  ASSERT_EQ(out.size(), table.size());
  EXPECT_TRUE(timingProblems(1, out).empty()) << timingProblems(1, out).front();
  EXPECT_TRUE(followed.partlyAligned);
  EXPECT_EQ(followed.litRecords, table.size());
  // The page's words are its records here (page 1 has no spacer before word 25).
  ASSERT_EQ(test_support::pageWords(table.first(25)).size(), 25u);
  // Word 19 ends at 7900 and word 25 starts at 12000, which leaves 4100 ms to share among the five
  // words in between.
  const double from = heard.words[19]->endMs, to = heard.words[25]->startMs;
  EXPECT_NEAR(out[20].start, from, 1) << "the first word not heard follows the last heard";
  EXPECT_NEAR(out[24].out, to, 1) << "the last word not heard runs up to the next heard";
  // Each takes the share of the gap the narrator gives it, in the narrator's order.
  const double narrated = table[24].out - table[20].start;
  // The narrator's offsets within the gap are scaled by 4100 / narrated, so a word that comes
  // halfway through the narrator's stretch starts 2050 ms into this one.
  for (size_t r = 20; r < 25; ++r)
    EXPECT_NEAR(out[r].start - from, (table[r].start - table[20].start) * (to - from) / narrated, 1) << r;
  for (size_t r = 0; r < out.size(); ++r) {
    EXPECT_EQ(out[r].name, table[r].name);
    EXPECT_EQ(out[r].Group, table[r].Group);
  }
}

TEST(Retimed, WordsNotHeardFallInTheSoundOfTheirGapNotInItsPause) {
  const auto table = wordTable(1);
  plat::speech::Alignment heard = heardEvery400Ms(1, {{20, 1500}});
  heard.words[20].reset();
  heard.words[21].reset();
  // The child paused 1.5 s after word 19, then said words 20 and 21 unheard.
  const double pauseFrom = heard.words[19]->endMs, pauseTo = pauseFrom + 1600;
  heard.sounded = {{0, pauseFrom}, {pauseTo, heard.lengthMs}};
  const std::vector<WordRecord> out = retimed(table, heard).table;
  EXPECT_NEAR(out[20].start, pauseTo, 1);
  EXPECT_NEAR(out[21].out, heard.words[22]->startMs, 1);
}

TEST(Retimed, AReadingThatStopsEarlyLightsTheWordsReadAndNoneAfterTheRecordingEnds) {
  const auto table = wordTable(1);
  plat::speech::Alignment heard = heardEvery400Ms(1);
  // Multiplied before dividing, since 72 / 100 alone is 0 in whole numbers.
  const size_t read = heard.words.size() * 72 / 100;
  for (size_t w = read; w < heard.words.size(); ++w) heard.words[w].reset();
  // wordsRead tells words never reached from words missed on the way. Without it the empty tail
  // would count as not heard, and partlyAligned would be expected to be true.
  heard.wordsRead = read;
  heard.lengthMs = heard.words[read - 1]->endMs + 1500;  // then 1.5 s of quiet, and the end
  const FollowedReading followed = retimed(table, heard);
  const std::vector<WordRecord>& out = followed.table;
  EXPECT_FALSE(followed.partlyAligned) << "every word read was heard";
  ASSERT_EQ(test_support::pageWords(table.first(read)).size(), read) << "page 1's first records are its words";
  for (size_t r = 0; r < read; ++r) EXPECT_EQ(out[r].start, heard.words[r]->startMs) << r;
  // The words after keep the narrator's timing from the last one read on...
  for (size_t r = read; r < table.size(); ++r)
    EXPECT_NEAR(out[r].start - out[read - 1].out, table[r].start - table[read - 1].out, 1) << r;
  // ... and light only where that falls before the recording's end.
  ASSERT_GT(followed.litRecords, read);
  // Together with the check above, this keeps both indexes below inside the table and makes sure
  // the recording ends between two records.
  ASSERT_LT(followed.litRecords, table.size());
  EXPECT_LT(out[followed.litRecords - 1].start, heard.lengthMs);
  EXPECT_GE(out[followed.litRecords].start, heard.lengthMs);
  EXPECT_EQ(followed.lit().size(), followed.litRecords);
  EXPECT_TRUE(timingProblems(1, out).empty()) << timingProblems(1, out).front();
}

TEST(Retimed, TouchingOrCrossingWordEdgesNeverOverlap) {
  const auto table = wordTable(3);
  const std::vector<std::string> words = test_support::pageWords(table);
  plat::speech::Alignment heard;
  heard.words.resize(words.size());
  // Each word lasts 450 ms but the next starts after 300, so neighbours cross by 150 ms: word 0
  // ends at 450 and word 1 starts at 300.
  for (size_t w = 0; w < words.size(); ++w) heard.words[w] = plat::speech::WordSpan{300.0 * w, 300.0 * w + 450};
  heard.wordsRead = words.size();
  heard.heardShare = 1;
  heard.lengthMs = 300.0 * static_cast<double>(words.size()) + 450;
  EXPECT_TRUE(timingProblems(3, retimed(table, heard).table).empty());
}

class RecordingAlignment : public testing::TestWithParam<test_support::Reading> {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the fixture's address
    // does the same for fixtures alive at once in one process.
    work_ = fs::temp_directory_path() / ("pebble_align_" + std::to_string(::getpid()) + "_" +
                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(work_); }
  fs::path work_;
};

TEST_P(RecordingAlignment, FindsEveryWordWhereTheReaderSaysIt) {
  const test_support::Reading& rec = GetParam();
  const auto table = wordTable(rec.page);
  const auto spoken = test_support::makeReading(rec, work_.string());
  ASSERT_TRUE(spoken) << "the synthesiser or sox did not make the recording";
  plat::speech::ForcedAligner aligner(storyModel());
  ASSERT_TRUE(aligner.ready()) << aligner.ready().reason();
  const auto aligned = alignToRecording(table, aligner, spoken->samples);
  ASSERT_TRUE(aligned) << aligned.reason();
  EXPECT_TRUE(timingProblems(rec.page, aligned->table).empty()) << timingProblems(rec.page, aligned->table).front();
  EXPECT_EQ(aligned->litRecords, table.size()) << "the reading went to the end of the page";

  // Every record whose first word the reader said is measured, heard or filled in between.
  const test_support::StartErrors e = test_support::startErrors(table, *spoken, aligned->table);
  // The errors below cover only the words that could be matched, so a median over a handful of
  // them would prove little.
  ASSERT_GT(e.words, table.size() / 2) << "the synthesiser's words did not match the page's";
  std::printf("%s (page %d): median %.0f ms, 90th percentile %.0f ms over %zu words\n", rec.name, rec.page,
              e.medianMs, e.p90Ms, e.words);
  EXPECT_LE(e.medianMs, 60);
  // One word in ten may be further off than this, so a few misplaced words do not fail the page.
  EXPECT_LE(e.p90Ms, 150);
}

// Test names have to be unique within a suite, so this naming allows one reading per page.
INSTANTIATE_TEST_SUITE_P(Readings, RecordingAlignment, testing::ValuesIn(test_support::alignmentReadings()),
                         [](const auto& info) { return "page" + std::to_string(info.param.page); });

TEST(RecordingAlignmentFallback, AReadingOfAnotherPageOrNoiseIsNotTrusted) {
  const fs::path work = fs::temp_directory_path() / ("pebble_align_other_" + std::to_string(::getpid()));
  fs::create_directories(work);
  const auto other = test_support::festivalReading(test_support::readableText(recordNames(wordTable(10))),
                                                   test_support::pageWords(wordTable(10)), "cmu_us_slt_arctic_hts", work.string());
  // Removed before the assertion, which would leave the test early and the directory behind. The
  // samples are used from memory afterwards.
  fs::remove_all(work);
  ASSERT_TRUE(other);
  plat::speech::ForcedAligner aligner(storyModel());
  // Each is a reading not followed (ENODATA), not a fault of the aligner: the book says nothing of it.
  const auto ofAnotherPage = alignToRecording(wordTable(3), aligner, other->samples);
  ASSERT_FALSE(ofAnotherPage);
  EXPECT_EQ(ofAnotherPage.failure().error, ENODATA) << ofAnotherPage.reason();

  std::mt19937 random(7);
  std::normal_distribution<double> hiss(0, 3000);
  std::vector<int16_t> noise(plat::speech::kAlignRate * 20);
  // Clamped before the cast, because converting a double outside the range of int16_t is
  // undefined.
  for (int16_t& s : noise) s = static_cast<int16_t>(std::clamp(hiss(random), -32000.0, 32000.0));
  const auto ofNoise = alignToRecording(wordTable(3), aligner, noise);
  ASSERT_FALSE(ofNoise);
  EXPECT_EQ(ofNoise.failure().error, ENODATA) << ofNoise.reason();
  EXPECT_EQ(alignToRecording(wordTable(3), aligner, std::vector<int16_t>{}).reason(), "the recording holds no sound");
}

TEST(RecordingAlignmentFallback, ACancelStopsTheAlignment) {
  std::vector<int16_t> silence(plat::speech::kAlignRate * 5);
  // Already set when align is called, so the result does not depend on how fast the alignment
  // runs.
  std::atomic<bool> cancel{true};
  plat::speech::ForcedAligner aligner(storyModel());
  EXPECT_EQ(aligner.align(silence, {"hello"}, &cancel).reason(), "no longer wanted");
}

}  // namespace
}  // namespace app::book
