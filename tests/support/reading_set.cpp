/*
 * Makes the modelled readings and measures how well an alignment matches them. Each table entry
 * pairs a page with a function that synthesises it and perhaps edits it; makeReading feeds that
 * function the page's text and expected words. The resulting starts are then compared record by
 * record with the aligner's output, and the differences are reduced to a median, a 90th percentile
 * and a worst case.
 */
#include "tests/support/reading_set.h"

#include <algorithm>
#include <cmath>

#include "app/book/voice_alignment.h"

namespace test_support {
namespace {

using app::book::WordRecord;


std::optional<SpokenPage> festival(const std::string& t, const std::vector<std::string>& w, const std::string& dir,
                                   const char* voice) {
  return festivalReading(t, w, voice, dir);
}

// Lets an edit that cannot fail follow a step that can: an empty page skips the edit and stays
// empty.
std::optional<SpokenPage> then(std::optional<SpokenPage> page, const std::function<SpokenPage(const SpokenPage&)>& edit) {
  if (!page) return std::nullopt;
  return edit(*page);
}

size_t middleWord(const SpokenPage& page) { return saidWordNear(page, 0.5); }

// Tempo and pitch are changed before a pause, skip or repeat is put in. The edit then works on the
// final timing, so a pause of 2500 ms keeps that length whatever the tempo.
const std::vector<Reading> kReadings = {
    {"festival slt slowed to 0.7x", 1,
     [](auto& t, auto& w, auto& d) {
       auto p = festival(t, w, d, "cmu_us_slt_arctic_hts");
       return p ? withTempoAndPitch(*p, 0.7, 0, d) : std::nullopt;
     }},
    {"festival slt 1.4x and 300 cents higher", 5,
     [](auto& t, auto& w, auto& d) {
       auto p = festival(t, w, d, "cmu_us_slt_arctic_hts");
       return p ? withTempoAndPitch(*p, 1.4, 300, d) : std::nullopt;
     }},
    {"festival kal, a man's voice", 9, [](auto& t, auto& w, auto& d) { return festival(t, w, d, "kal_diphone"); }},
    {"espeak-ng en+m3 at 160 words a minute", 2,
     [](auto& t, auto& w, auto& d) { return espeakReading(t, w, "en+m3", 160, 50, d); }},
    {"festival slt 400 cents higher with a long pause mid-sentence", 6,
     [](auto& t, auto& w, auto& d) {
       auto p = festival(t, w, d, "cmu_us_slt_arctic_hts");
       if (p) p = withTempoAndPitch(*p, 1.0, 400, d);
       return then(p, [](const SpokenPage& s) { return withPauseBefore(s, middleWord(s), 2500); });
     }},
    {"festival kal 0.8x with one word skipped", 8,
     [](auto& t, auto& w, auto& d) {
       auto p = festival(t, w, d, "kal_diphone");
       if (p) p = withTempoAndPitch(*p, 0.8, 0, d);
       return then(p, [](const SpokenPage& s) { return withWordSkipped(s, middleWord(s)); });
     }},
    {"espeak-ng en+f2 with one word said twice", 11,
     [](auto& t, auto& w, auto& d) {
       auto p = espeakReading(t, w, "en+f2", 140, 70, d);
       return then(p, [](const SpokenPage& s) { return withWordRepeated(s, middleWord(s)); });
     }},
};

// The formant voice high and quick: the recogniser misses a quarter of its words.
const std::vector<Reading> kHardReadings = {
    {"espeak-ng en+f4 at 140 words a minute, pitch 65", 12,
     [](auto& t, auto& w, auto& d) { return espeakReading(t, w, "en+f4", 140, 65, d); }},
    {"espeak-ng en+m3 at 175 words a minute", 2,
     [](auto& t, auto& w, auto& d) { return espeakReading(t, w, "en+m3", 175, 50, d); }},
};


}  // namespace

const std::vector<Reading>& alignmentReadings() { return kReadings; }
const std::vector<Reading>& hardReadings() { return kHardReadings; }

std::vector<std::string> pageWords(std::span<const WordRecord> table) {
  std::vector<std::string> words;
  for (const WordRecord& r : table)
    for (std::string& w : app::book::spokenWords(r.name)) words.push_back(std::move(w));
  return words;
}

// The text to speak and the words to match come from the same record names, which is what lets the
// spoken starts be counted off against the table later.
std::optional<SpokenPage> makeReading(const Reading& reading, const std::string& workFolder) {
  const auto table = app::book::wordTable(reading.page);
  std::vector<std::string> names;
  for (const WordRecord& r : table) names.emplace_back(r.name);
  return reading.make(readableText(names), saidWords(names), workFolder);
}

// Walks the records and the reader's starts together. The starts hold one entry per word, not per
// record, so word moves on by each record's word count: records of 1, 2 and 1 words are judged by
// starts 0, 1 and 3. It must move on even when a record is not measured, or later records would be
// compared with the wrong words.
std::vector<WordError> wordStartErrors(std::span<const WordRecord> table, const SpokenPage& spoken,
                                       std::span<const WordRecord> aligned) {
  std::vector<WordError> errors;
  size_t word = 0;
  for (size_t r = 0; r < table.size() && r < aligned.size(); ++r) {
    const size_t count = app::book::spokenWords(table[r].name).size();
    // A record without words has no start of its own, and a first word the reader skipped or the
    // synthesiser did not report has no truth to compare with.
    if (count > 0 && word < spoken.starts.size() && spoken.starts[word])
      errors.push_back({r, std::fabs(aligned[r].start - *spoken.starts[word])});
    word += count;
  }
  return errors;
}

// Takes its own copy because it sorts. The figures are picked by index without interpolation: 20
// errors give the median from index 10, the 90th percentile from index 18 and the worst from index
// 19. No errors give all zeros, with words at 0 to tell that from a perfect score.
StartErrors summarise(std::vector<double> errorsMs) {
  if (errorsMs.empty()) return {};
  std::sort(errorsMs.begin(), errorsMs.end());
  return {errorsMs[errorsMs.size() / 2], errorsMs[errorsMs.size() * 9 / 10], errorsMs.back(), errorsMs.size()};
}

StartErrors startErrors(std::span<const WordRecord> table, const SpokenPage& spoken, std::span<const WordRecord> aligned) {
  std::vector<double> ms;
  for (const WordError& e : wordStartErrors(table, spoken, aligned)) ms.push_back(e.ms);
  return summarise(std::move(ms));
}

}  // namespace test_support
