// How closely and how fast the voice aligner follows a reading: for each test reading, how far
// the aligned starts lie from the synthesiser's own; and the time to align the narrator's longest
// page, from its file to the retimed table, on one core.

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/book/voice_alignment.h"
#include "platform/speech/speech_samples.h"
#include "tests/support/reading_set.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

plat::speech::SpeechModel storyModel() {
  return plat::speech::systemSpeechModel(std::string(PEBBLE_BENCH_CONTENT_DIR) + "/speech/pronunciations.dict");
}

void measure(const test_support::Reading& reading, plat::speech::ForcedAligner& aligner, const std::string& work) {
  const auto table = app::book::wordTable(reading.page);
  const auto spoken = test_support::makeReading(reading, work);
  if (!spoken) {
    std::printf("  %-62s could not be made\n", reading.name);
    return;
  }
  const auto aligned = app::book::alignToRecording(table, aligner, spoken->samples);
  if (!aligned) {
    std::printf("  %-62s page %2d: no alignment (the narrator's times would light it)\n", reading.name, reading.page);
    return;
  }
  const test_support::StartErrors e = test_support::startErrors(table, *spoken, *aligned);
  std::printf("  %-62s page %2d: median %4.0f ms, 90th percentile %5.0f ms over %zu words\n", reading.name,
              reading.page, e.medianMs, e.p90Ms, e.words);
}

}  // namespace

int main() {
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("pebble-align-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  plat::speech::ForcedAligner aligner(storyModel());
  if (const plat::Result<> ready = aligner.ready(); !ready) {
    std::fprintf(stderr, "the recogniser's model did not load: %s\n", ready.reason().c_str());
    return 1;
  }
  std::printf("aligned word starts against the synthesiser's (limits: median 60 ms, 90th percentile 150 ms)\n");
  for (const auto& reading : test_support::alignmentReadings()) measure(reading, aligner, work.string());
  std::printf("known to be hard, not held to the limits:\n");
  for (const auto& reading : test_support::hardReadings()) measure(reading, aligner, work.string());
  std::filesystem::remove_all(work);

  // One core, as a phone's worker would have it while the screen goes on.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(0, &one);
  sched_setaffinity(0, sizeof one, &one);
  const std::string narration = std::string(PEBBLE_BENCH_CONTENT_DIR) + "/audio/page1.mp3";
  const auto start = Clock::now();
  const auto samples = plat::speech::readSpeechSamples(narration);
  const double readMs = msSince(start);
  plat::speech::ForcedAligner fresh(storyModel());
  const plat::Result<std::vector<app::book::WordRecord>> aligned =
      samples ? app::book::alignToRecording(app::book::wordTable(1), fresh, *samples) : samples.failure();
  const double totalMs = msSince(start);
  const double seconds = samples ? samples->size() / static_cast<double>(plat::speech::kAlignRate) : 0;
  std::printf(
      "aligning page 1's narration (%.1f s) on one core: %.0f ms in all (reading the file %.0f, loading the"
      " model and listening %.0f)%s (limit 2000 ms)\n",
      seconds, totalMs, readMs, totalMs - readMs, aligned ? "" : (", no alignment: " + aligned.reason()).c_str());
  return aligned ? 0 : 1;
}
