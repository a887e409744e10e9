#include "platform/speech/speech_activity.h"

#include <algorithm>
#include <cmath>

namespace plat::speech {
namespace {

constexpr size_t kFrameSamples = 160;
// Above the quietest tenth of the frames by this much, and within this much of the loudest
// twentieth: a word's quiet consonants count, a room's hum does not.
constexpr double kAboveQuietDb = 15;
constexpr double kBelowLoudDb = 35;
// Quiet shorter than this inside a stretch of sound is the closure of a consonant, not a pause.
constexpr size_t kLeastPauseFrames = 12;

}  // namespace

std::vector<bool> voicedFrames(std::span<const int16_t> samples) {
  std::vector<double> levels;
  levels.reserve(samples.size() / kFrameSamples + 1);
  for (size_t at = 0; at < samples.size(); at += kFrameSamples) {
    const size_t end = std::min(samples.size(), at + kFrameSamples);
    double sum = 0;
    for (size_t i = at; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    levels.push_back(10 * std::log10(sum / static_cast<double>(end - at) + 1));
  }
  if (levels.empty()) return {};
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  const double quiet = sorted[sorted.size() / 10];
  const double loud = sorted[sorted.size() * 19 / 20];
  const double threshold = std::max(quiet + kAboveQuietDb, loud - kBelowLoudDb);
  std::vector<bool> voiced(levels.size());
  for (size_t f = 0; f < levels.size(); ++f) voiced[f] = levels[f] > threshold;
  return voiced;
}

std::vector<FrameSpan> soundedStretches(const std::vector<bool>& voiced) {
  std::vector<FrameSpan> stretches;
  for (size_t f = 0; f < voiced.size();) {
    if (!voiced[f]) {
      ++f;
      continue;
    }
    size_t end = f + 1;
    for (size_t g = f, quiet = 0; g < voiced.size() && quiet < kLeastPauseFrames; ++g) {
      quiet = voiced[g] ? 0 : quiet + 1;
      if (voiced[g]) end = g + 1;
    }
    stretches.push_back({f, end});
    f = end;
  }
  return stretches;
}

double voicedShare(const std::vector<bool>& voiced, int first, int last) {
  int count = 0;
  for (int f = std::max(first, 0); f <= last && static_cast<size_t>(f) < voiced.size(); ++f)
    count += voiced[static_cast<size_t>(f)];
  return last >= first ? static_cast<double>(count) / (last - first + 1) : 0;
}

}  // namespace plat::speech
