/*
 * Turns notes into samples by summing decaying sine partials, and finishes whole buffers with
 * echo, fade and level. render looks up the voice's Shape and adds the note to what the buffer
 * already holds, so notes can overlap freely. The other three functions work in place on the
 * finished mix; normalise belongs at the end, since the others change the peak.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/mp3_writer.h"

namespace sound {

namespace {

constexpr double kTau = 6.283185307179586;

// One sine of a voice: ratio multiplies the note's frequency, and gain is relative to the voice's
// other partials.
struct Partial {
  double ratio, gain, decay;  // decay: seconds to fall by e
};

struct Shape {
  double attack, release;
  std::vector<Partial> partials;
  double tail;  // seconds rendered after release
};

Shape shapeOf(Voice v) {
  switch (v) {
    case Voice::Bell: return {0.003, 0.25, {{1, 1, 0.9}, {2, 0.35, 0.45}, {3, 0.12, 0.25}, {4.16, 0.06, 0.15}}, 2.5};
    case Voice::Flute: return {0.06, 0.18, {{1, 1, 9}, {2, 0.12, 6}, {3, 0.04, 4}}, 0.3};
    case Voice::Pluck: return {0.006, 0.12, {{1, 1, 0.7}, {2, 0.25, 0.3}, {3, 0.06, 0.2}}, 1.0};
    case Voice::Marimba: return {0.002, 0.08, {{1, 1, 0.35}, {4, 0.18, 0.06}, {10, 0.03, 0.02}}, 0.6};
    // The two partials 0.18 % above and below the pitch beat slowly against it, about once in two
    // seconds at middle C.
    case Voice::Pad: return {0.5, 0.8, {{1, 1, 30}, {1.0018, 0.8, 30}, {0.9982, 0.8, 30}, {2, 0.15, 20}}, 1.2};
    case Voice::Wood: return {0.002, 0.06, {{1, 1, 0.18}, {2.76, 0.3, 0.06}}, 0.35};
  }
  return {0.01, 0.1, {{1, 1, 1}}, 0.5};
}

}  // namespace

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void render(Stereo& out, const Note& n, bool wrap) {
  Shape s = shapeOf(n.voice);
  const double rate = kSampleRate;
  // The start must not be negative, as it becomes an unsigned frame index.
  size_t first = static_cast<size_t>(std::llround(n.start * rate));
  size_t frames = static_cast<size_t>((n.length + s.release + s.tail) * rate);
  double hz = midiToHz(n.midi);
  // Dividing by the summed partial gains keeps a note within its own gain, however many partials
  // the voice has.
  double norm = 0;
  for (const auto& p : s.partials) norm += p.gain;
  // Equal-power panning: -1 gives 1 and 0, the centre about 0.707 on each side, and 1 gives 0 and
  // 1.
  double lg = std::cos((n.pan + 1) * kTau / 8), rg = std::sin((n.pan + 1) * kTau / 8);
  // Phases are accumulated because the pitch may change from sample to sample; sin of frequency
  // times time would then go wrong. A voice can use up to eight partials.
  double phase[8] = {0};
  for (size_t i = 0; i < frames; ++i) {
    double t = i / rate;
    double env = std::min(1.0, t / s.attack);
    if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / s.release);
    // The envelope is also zero at the very first sample, so the length test is needed to keep the
    // note from ending there.
    if (env <= 0 && t > n.length) break;
    double pitch = hz;
    if (n.voice == Voice::Flute) pitch *= 1 + 0.003 * std::sin(kTau * 5.0 * t) * std::min(1.0, t / 0.4);
    // The knock falls to 82 % of its pitch, about 3.4 semitones, in 0.12 s.
    if (n.voice == Voice::Wood) pitch *= 1 - 0.18 * std::min(1.0, t / 0.12);
    double v = 0;
    for (size_t k = 0; k < s.partials.size() && k < 8; ++k) {
      const auto& p = s.partials[k];
      phase[k] += kTau * pitch * p.ratio / rate;
      v += p.gain * std::exp(-t / p.decay) * std::sin(phase[k]);
    }
    v *= env * n.gain / norm;
    size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    out.left[at] += static_cast<float>(v * lg);
    out.right[at] += static_cast<float>(v * rg);
  }
}

void reverb(Stereo& out, double wet, bool loop) {
  const size_t combs[4] = {1557, 1617, 1491, 1422}, allpass = 556;
  const double feedback = 0.78, damp = 0.25;
  size_t n = out.size();
  std::vector<float> send(n);
  for (size_t i = 0; i < n; ++i) send[i] = 0.5f * (out.left[i] + out.right[i]);
  std::vector<float> room(n, 0.f);
  // The first pass over a loop only fills the delay lines with the echo of its end; they are kept
  // for the second pass, which is the one heard.
  int passes = loop ? 2 : 1;
  for (size_t c = 0; c < 4; ++c) {
    std::vector<float> line(combs[c], 0.f);
    size_t pos = 0;
    float low = 0;
    for (int pass = 0; pass < passes; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        float y = line[pos];
        // A low-pass inside the feedback makes high tones die away sooner. Feedback must stay
        // below 1 or the echo would grow.
        low = static_cast<float>(y * (1 - damp) + low * damp);
        line[pos] = static_cast<float>(send[i] + low * feedback);
        pos = (pos + 1) % line.size();
        if (pass == passes - 1) room[i] += y;
      }
    }
  }
  std::vector<float> line(allpass, 0.f);
  size_t pos = 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      float buffered = line[pos];
      float in = room[i];
      float y = -in + buffered;
      line[pos] = in + buffered * 0.5f;
      pos = (pos + 1) % line.size();
      if (pass == passes - 1) {
        out.left[i] += static_cast<float>(wet * y * 0.25);
        out.right[i] += static_cast<float>(wet * y * 0.25);
      }
    }
  }
}

void fadeTail(Stereo& out, double seconds) {
  size_t n = std::min(out.size(), static_cast<size_t>(seconds * kSampleRate));
  for (size_t i = 0; i < n; ++i) {
    // Counted from the end: the last frame gets 0 and earlier ones rise towards 1.
    float k = static_cast<float>(i) / n;
    out.left[out.size() - 1 - i] *= k;
    out.right[out.size() - 1 - i] *= k;
  }
}

void normalise(Stereo& out, float peak) {
  // The tiny floor avoids dividing by zero, so a silent buffer stays silent.
  float most = 1e-9f;
  for (size_t i = 0; i < out.size(); ++i) most = std::max({most, std::fabs(out.left[i]), std::fabs(out.right[i])});
  float k = peak / most;
  for (size_t i = 0; i < out.size(); ++i) {
    out.left[i] *= k;
    out.right[i] *= k;
  }
}

}  // namespace sound
