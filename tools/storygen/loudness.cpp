/*
 * Measures loudness by filtering the samples and averaging the power of the blocks that pass two
 * gates, and limits peaks with a gain that looks both ahead and behind. The measuring part leaves
 * its input alone, while limitPeaks changes the samples in place.
 */
#include "tools/storygen/loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace storygen {
namespace {

// A second-order filter whose z1 and z2 carry over between calls, so each signal needs its own
// instance, fed in order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double operator()(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages, designed for any rate from their analogue prototypes (the
// coefficients BS.1770 lists for 48 kHz come out of the same formulas).
Biquad highShelf(int rate) {
  // Leaves low tones unchanged and raises high ones by gainDb, a factor of about 1.58. The rate
  // must be more than twice f0.
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad highPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1 + k / q + k * k;
  // The numerator sums to zero, so a constant offset is removed.
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double loudnessOf(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

}  // namespace

double integratedLoudness(const std::vector<float>& samples, int rate) {
  Biquad shelf = highShelf(rate), pass = highPass(rate);
  std::vector<double> weighted(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) weighted[i] = pass(shelf(samples[i]));

  // At 44100 Hz a block is 17640 samples and the step 4410. Input shorter than one block yields no
  // powers and so -70.
  const size_t block = static_cast<size_t>(std::lround(0.4 * rate)), step = block / 4;
  std::vector<double> powers;
  for (size_t at = 0; at + block <= weighted.size(); at += step) {
    double sum = 0;
    for (size_t i = at; i < at + block; ++i) sum += weighted[i] * weighted[i];
    powers.push_back(sum / block);
  }
  // Averages powers, not decibels. A result of 0 means no block passed, since only positive powers
  // count.
  auto gatedMean = [&](double threshold) {
    double sum = 0;
    int n = 0;
    for (double p : powers)
      if (p > 0 && loudnessOf(p) > threshold) sum += p, ++n;
    return n ? sum / n : 0.0;
  };
  const double absolute = gatedMean(-70);
  if (absolute <= 0) return -70;
  // The second gate lies 10 below the first mean: a mean of -20 drops blocks at -30 or lower.
  const double relative = gatedMean(loudnessOf(absolute) - 10);
  return relative > 0 ? loudnessOf(relative) : -70;
}

void limitPeaks(std::vector<float>& samples, int rate, float ceiling) {
  const long n = static_cast<long>(samples.size());
  const long hold = std::max(1L, std::lround(0.01 * rate)), half = hold / 2;
  std::vector<float> need(n);
  for (long i = 0; i < n; ++i) need[i] = std::min(1.0f, ceiling / std::max(std::fabs(samples[i]), 1e-9f));
  // The lowest gain any sample within the hold needs, by a sliding minimum.
  std::vector<float> held(n);
  // Indices whose needs rise from front to back, so the front is the minimum from i - hold to i +
  // hold.
  std::deque<long> window;
  for (long i = 0, next = 0; i < n; ++i) {
    for (; next < n && next <= i + hold; ++next) {
      while (!window.empty() && need[window.back()] >= need[next]) window.pop_back();
      window.push_back(next);
    }
    while (window.front() < i - hold) window.pop_front();
    held[i] = need[window.front()];
  }
  // Averaging over less than the hold keeps every peak's gain at or below what it needs.
  double sum = 0;
  long count = 0;
  // Starting at -half fills the sum before the first sample is scaled. Each held value averaged
  // lies within the hold of sample i, so none exceeds need[i].
  for (long i = -half; i < n; ++i) {
    if (i + half < n) sum += held[i + half], ++count;
    if (i - half - 1 >= 0) sum -= held[i - half - 1], --count;
    if (i >= 0) samples[i] *= static_cast<float>(std::min<double>(sum / count, held[i]));
  }
}

float peakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace storygen
