#include "tools/storygen/resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace storygen {
namespace {

constexpr int kTaps = 16;  // per side

std::array<double, kTaps> halfBandTaps() {
  std::array<double, kTaps> h{};
  double sum = 0;
  for (int k = 0; k < kTaps; ++k) {
    const double t = k + 0.5;
    const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
    // Blackman window over the 2 * kTaps points around the new sample.
    const double x = (kTaps - 0.5 + t) / (2.0 * kTaps - 1);
    const double window = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * x) + 0.08 * std::cos(4 * std::numbers::pi * x);
    h[k] = sinc * window;
    sum += 2 * h[k];
  }
  for (double& v : h) v /= sum;
  return h;
}

}  // namespace

std::vector<std::int16_t> doubleRate(const std::vector<std::int16_t>& in) {
  static const std::array<double, kTaps> h = halfBandTaps();
  const long n = static_cast<long>(in.size());
  auto at = [&](long i) { return i < 0 || i >= n ? 0.0 : static_cast<double>(in[i]); };
  std::vector<std::int16_t> out(in.size() * 2);
  for (long i = 0; i < n; ++i) {
    out[2 * i] = in[i];
    double v = 0;
    for (int k = 0; k < kTaps; ++k) v += h[k] * (at(i - k) + at(i + 1 + k));
    out[2 * i + 1] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
  }
  return out;
}

}  // namespace storygen
