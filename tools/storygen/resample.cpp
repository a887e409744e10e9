#include "tools/storygen/resample.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace storygen {
namespace {

constexpr int kHalfTaps = 32;     // input samples on each side of an output sample
constexpr double kBeta = 8.6;     // Kaiser shape: about 85 dB of stop-band attenuation
constexpr double kPassBand = 0.92;  // cut-off as a fraction of the lower Nyquist frequency

double besselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The filter's value at distance t input samples, for a cut-off of `cutoff` cycles per input sample.
double kernel(double t, double cutoff) {
  if (std::fabs(t) >= kHalfTaps) return 0;
  const double x = 2 * cutoff * t;
  const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  const double r = t / kHalfTaps;
  return 2 * cutoff * sinc * besselI0(kBeta * std::sqrt(1 - r * r)) / besselI0(kBeta);
}

}  // namespace

std::vector<float> resample(const std::vector<float>& in, int from, int to) {
  const int g = std::gcd(from, to);
  const long up = to / g, down = from / g;  // output n sits at input (n * down) / up
  const double cutoff = 0.5 * kPassBand * std::min(1.0, double(to) / from);
  // One row of taps per phase: the fraction (n * down mod up) / up of the way to the next input.
  std::vector<std::vector<double>> phases(up, std::vector<double>(2 * kHalfTaps));
  for (long p = 0; p < up; ++p) {
    const double frac = double(p) / up;
    double sum = 0;
    for (int k = 0; k < 2 * kHalfTaps; ++k) sum += phases[p][k] = kernel(frac - (k - kHalfTaps + 1), cutoff);
    for (double& v : phases[p]) v /= sum;  // unity gain at 0 Hz in every phase
  }
  const long n = static_cast<long>(in.size());
  const long outSize = std::lround(double(n) * up / down);
  std::vector<float> out(outSize);
  for (long i = 0; i < outSize; ++i) {
    const long base = i * down / up;
    const std::vector<double>& h = phases[i * down % up];
    double v = 0;
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
      const long j = base + k - kHalfTaps + 1;
      if (j >= 0 && j < n) v += h[k] * in[j];
    }
    out[i] = static_cast<float>(v);
  }
  return out;
}

}  // namespace storygen
