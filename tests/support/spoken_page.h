#pragma once
// Readings of a page made by speech synthesisers, with the synthesiser's own word starts as the
// truth to measure an alignment against, and the edits a child's reading brings (another pace
// or pitch, a long pause, a skipped or repeated word).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct SpokenPage {
  std::vector<int16_t> samples;               // mono, 16 kHz
  std::vector<std::optional<double>> starts;  // per page word: when it begins, ms; none if not said
};

// The page's text as a synthesiser should read it: plain ASCII punctuation and the story's names
// respelled, as the story tool sends it.
std::string readableText(const std::vector<std::string>& recordNames);
// For each of the page's words, the word the synthesiser says for it in that text (its
// respelling's first word, for a respelled one), to find its start among the synthesiser's.
std::vector<std::string> saidWords(const std::vector<std::string>& recordNames);

// A Festival voice ("cmu_us_slt_arctic_hts", "kal_diphone") reading text whose words, in order, are words,
// speed times as fast as it would.
std::optional<SpokenPage> festivalReading(const std::string& text, const std::vector<std::string>& words,
                                          const std::string& voice, const std::string& workFolder,
                                          double speed = 1.0);
// An espeak-ng voice ("en+f4", ...) at a pace in words a minute and a pitch 0..99; callable from
// several threads at once.
std::optional<SpokenPage> espeakReading(const std::string& text, const std::vector<std::string>& words,
                                        const std::string& voice, int wordsPerMinute, int pitch,
                                        const std::string& workFolder);

// The reading played tempo times as fast and cents higher (sox), the truth moved with it.
std::optional<SpokenPage> withTempoAndPitch(const SpokenPage& page, double tempo, double cents,
                                            const std::string& workFolder);
// A silence of ms before word i.
SpokenPage withPauseBefore(const SpokenPage& page, size_t i, double ms);
// Word i cut out (up to the next word's start): it has no truth any more.
SpokenPage withWordSkipped(const SpokenPage& page, size_t i);
// Word i mouthed without a sound: silence in its place, its truth kept.
SpokenPage withWordSilenced(const SpokenPage& page, size_t i);
// Word i said twice; its truth stays at the first saying.
SpokenPage withWordRepeated(const SpokenPage& page, size_t i);
// The reading stopped before word i: its words from i on have no truth, and the recording ends
// tailMs after word i would have begun (less if the reading ends sooner).
SpokenPage stoppedBefore(const SpokenPage& page, size_t i, double tailMs);

// A word at about fraction (0..1) of the page that the synthesiser said, as its next word, so an
// edit there lands on sound.
size_t saidWordNear(const SpokenPage& page, double fraction);

}  // namespace test_support
