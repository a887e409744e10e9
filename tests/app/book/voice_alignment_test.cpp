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

TEST(Retimed, UnheardRecordsShareTheTimeBetweenTheirHeardNeighbours) {
  const auto table = wordTable(1);
  const std::vector<std::string> words = test_support::pageWords(table);
  plat::speech::Alignment heard{std::vector<std::optional<plat::speech::WordSpan>>(words.size()), 0};
  // Every word heard at 400 ms intervals, but the first, a run of three in the middle and the last.
  for (size_t w = 1; w < words.size() - 1; ++w)
    if (w < 20 || w > 22) heard.words[w] = plat::speech::WordSpan{400.0 * w, 400.0 * w + 300};
  const std::vector<WordRecord> out = retimed(table, heard);
  ASSERT_EQ(out.size(), table.size());
  EXPECT_TRUE(timingProblems(1, out).empty()) << timingProblems(1, out).front();
  EXPECT_EQ(out[0].start, 400 - 2 * 75);  // "On": two letters before the first heard word
  EXPECT_GE(out[20].start, heard.words[19]->endMs);
  EXPECT_LE(out[22].out, heard.words[23]->startMs);
  EXPECT_LT(out[20].start, out[21].start);
  EXPECT_GE(out.back().start, out[out.size() - 2].out);
  for (size_t r = 0; r < out.size(); ++r) {
    EXPECT_EQ(out[r].name, table[r].name);
    EXPECT_EQ(out[r].Group, table[r].Group);
  }
}

TEST(Retimed, TouchingOrCrossingWordEdgesNeverOverlap) {
  const auto table = wordTable(3);
  const std::vector<std::string> words = test_support::pageWords(table);
  plat::speech::Alignment heard{std::vector<std::optional<plat::speech::WordSpan>>(words.size()), 1};
  for (size_t w = 0; w < words.size(); ++w) heard.words[w] = plat::speech::WordSpan{300.0 * w, 300.0 * w + 450};
  EXPECT_TRUE(timingProblems(3, retimed(table, heard)).empty());
}

class RecordingAlignment : public testing::TestWithParam<test_support::Reading> {
 protected:
  void SetUp() override {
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
  EXPECT_TRUE(timingProblems(rec.page, *aligned).empty()) << timingProblems(rec.page, *aligned).front();

  // Every record whose first word the reader said is measured, heard or filled in between.
  const test_support::StartErrors e = test_support::startErrors(table, *spoken, *aligned);
  ASSERT_GT(e.words, table.size() / 2) << "the synthesiser's words did not match the page's";
  std::printf("%s (page %d): median %.0f ms, 90th percentile %.0f ms over %zu words\n", rec.name, rec.page,
              e.medianMs, e.p90Ms, e.words);
  EXPECT_LE(e.medianMs, 60);
  EXPECT_LE(e.p90Ms, 150);
}

INSTANTIATE_TEST_SUITE_P(Readings, RecordingAlignment, testing::ValuesIn(test_support::alignmentReadings()),
                         [](const auto& info) { return "page" + std::to_string(info.param.page); });

TEST(RecordingAlignmentFallback, AReadingOfAnotherPageOrNoiseIsNotTrusted) {
  const fs::path work = fs::temp_directory_path() / ("pebble_align_other_" + std::to_string(::getpid()));
  fs::create_directories(work);
  const auto other = test_support::festivalReading(test_support::readableText(recordNames(wordTable(10))),
                                                   test_support::pageWords(wordTable(10)), "cmu_us_slt_arctic_hts", work.string());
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
  for (int16_t& s : noise) s = static_cast<int16_t>(std::clamp(hiss(random), -32000.0, 32000.0));
  const auto ofNoise = alignToRecording(wordTable(3), aligner, noise);
  ASSERT_FALSE(ofNoise);
  EXPECT_EQ(ofNoise.failure().error, ENODATA) << ofNoise.reason();
  EXPECT_EQ(alignToRecording(wordTable(3), aligner, std::vector<int16_t>{}).reason(), "the recording holds no sound");
}

TEST(RecordingAlignmentFallback, ACancelStopsTheAlignment) {
  std::vector<int16_t> silence(plat::speech::kAlignRate * 5);
  std::atomic<bool> cancel{true};
  plat::speech::ForcedAligner aligner(storyModel());
  EXPECT_EQ(aligner.align(silence, {"hello"}, &cancel).reason(), "no longer wanted");
}

}  // namespace
}  // namespace app::book
