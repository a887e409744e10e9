// The sound arithmetic behind the narration: the rate change, the loudness meter and the peak
// limiter, on signals whose right answers are known.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/storygen/loudness.h"
#include "tools/storygen/resample.h"

namespace {

using storygen::integratedLoudness;

std::vector<float> sine(double hz, double amplitude, int rate, double seconds, double phase = 0) {
  std::vector<float> s(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate + phase));
  return s;
}

TEST(Resample, ThirtyTwoToFortyFourKilohertzKeepsTonesInPlaceAndInLevel) {
  for (double hz : {100.0, 1000.0, 5000.0, 12000.0}) {
    SCOPED_TRACE(std::to_string(hz) + " Hz");
    const auto in = sine(hz, 0.5, 32000, 1.0);
    const auto out = storygen::resample(in, 32000, 44100);
    ASSERT_EQ(out.size(), 44100u);
    const auto ideal = sine(hz, 0.5, 44100, 1.0);
    double worst = 0;
    for (size_t i = 2000; i + 2000 < out.size(); ++i) worst = std::max(worst, double(std::fabs(out[i] - ideal[i])));
    EXPECT_LT(worst, 0.5e-3) << "more than -60 dB of error, or a delay";
  }
}

TEST(Resample, LeavesNothingAboveTheOldNyquistFrequency) {
  // A 15.9 kHz tone at 32 kHz has an image at 16.1 kHz; it must not survive into the new rate.
  const auto out = storygen::resample(sine(15900, 0.5, 32000, 1.0), 32000, 44100);
  double re = 0, im = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    re += out[i] * std::cos(2 * std::numbers::pi * 16100 * i / 44100);
    im += out[i] * std::sin(2 * std::numbers::pi * 16100 * i / 44100);
  }
  EXPECT_LT(2 * std::hypot(re, im) / out.size(), 0.5 * 0.01) << "image louder than -40 dB";
}

TEST(Loudness, ASineMeasuresAsTheStandardSaysAtEveryRate) {
  // A full-scale 997 Hz sine reads -3.01 LUFS on one channel.
  for (int rate : {32000, 44100, 48000})
    for (double amplitude : {1.0, 0.1, 0.01}) {
      SCOPED_TRACE(std::to_string(rate) + " Hz, amplitude " + std::to_string(amplitude));
      EXPECT_NEAR(integratedLoudness(sine(997, amplitude, rate, 3.0), rate), 20 * std::log10(amplitude) - 3.01, 0.05);
    }
}

TEST(Loudness, TheGatesLeaveSilenceAndQuietStretchesOut) {
  const int rate = 44100;
  const auto tone = sine(997, 0.1, rate, 4.0);
  std::vector<float> withSilence(rate * 20, 0.f);
  withSilence.insert(withSilence.end(), tone.begin(), tone.end());
  EXPECT_NEAR(integratedLoudness(withSilence, rate), integratedLoudness(tone, rate), 0.2);  // 7.8 dB down ungated
  // A stretch 30 dB down falls under the relative gate.
  auto withWhisper = sine(997, 0.1 * 0.0316, rate, 4.0);
  withWhisper.insert(withWhisper.end(), tone.begin(), tone.end());
  EXPECT_NEAR(integratedLoudness(withWhisper, rate), integratedLoudness(tone, rate), 0.2);
  EXPECT_LE(integratedLoudness(std::vector<float>(rate * 2, 0.f), rate), -70);
}

TEST(PeakLimiter, TakesASpikeDownAndLeavesTheRestAlone) {
  const int rate = 44100;
  auto s = sine(200, 0.2, rate, 1.0);
  const auto before = s;
  s[rate / 2] = 0.95f;
  s[rate / 2 + 10] = -0.9f;
  storygen::limitPeaks(s, rate, 0.5f);
  EXPECT_LE(storygen::peakOf(s), 0.5f);
  EXPECT_GT(storygen::peakOf(s), 0.45f) << "the spike is lowered to the ceiling, not beyond";
  for (size_t i = 0; i < s.size(); ++i)
    if (std::abs(long(i) - rate / 2) > rate / 50) {
      ASSERT_EQ(s[i], before[i]) << "sample " << i;
    }
}

}  // namespace
