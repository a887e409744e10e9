#pragma once
// A small additive synthesizer: a few gentle voices rendered into a stereo buffer. A buffer
// can be circular, so that notes ringing past its end continue at its start: a loop made
// that way has no seam.

#include <cstddef>
#include <vector>

namespace sound {

enum class Voice {
  Bell,     // music box: bright, quick decay
  Flute,    // soft sine with a slow vibrato
  Pluck,    // round bass
  Marimba,  // wooden, short
  Pad,      // slow swell, detuned
  Wood,     // a soft low knock, pitch falling
};

struct Stereo {
  std::vector<float> left, right;
  explicit Stereo(size_t frames) : left(frames, 0.f), right(frames, 0.f) {}
  size_t size() const { return left.size(); }
};

double midiToHz(double midi);

struct Note {
  double start;     // seconds
  double length;    // seconds the key is held
  double midi;      // pitch
  Voice voice;
  double gain = 0.3;
  double pan = 0;   // -1 left .. 1 right
};

// Adds the note into out; with wrap the buffer is a loop and the tail continues at its start.
void render(Stereo& out, const Note& n, bool wrap);

// A soft room: a few combs and an all-pass, run over the buffer twice when it loops so the
// echo of the end is heard at the start.
void reverb(Stereo& out, double wet, bool loop);

// Fades the last seconds out, so a one-shot sound ends in silence, not with a click.
void fadeTail(Stereo& out, double seconds);

// Scales so the loudest sample has this magnitude.
void normalise(Stereo& out, float peak);

}  // namespace sound
