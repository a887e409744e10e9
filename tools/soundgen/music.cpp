/*
 * Builds four sounds by adding notes into stereo buffers with render, then finishing each buffer
 * with reverb and normalise. Notes only add up, so the render and melody calls can be reordered,
 * but the finishing steps must follow them all. The tune treats its buffer as a loop, while the
 * three short sounds drop whatever runs past their end and are faded before their level is set.
 */
#include "tools/soundgen/music.h"

#include <array>
#include <vector>

#include "tools/soundgen/mp3_writer.h"

namespace sound {

namespace {

// 28,800 samples a beat (about 92 beats a minute) keeps every beat on a whole sample.
constexpr size_t kBeatFrames = 28800;
// Seconds in a beat, about 0.653. render rounds times back to frames, so beat 2.5 lands on frame
// 72000.
constexpr double kBeat = static_cast<double>(kBeatFrames) / kSampleRate;
constexpr int kBars = 24;

struct Step {
  double beat, beats;
  int midi;  // 0 is a rest
};

// Chords of the 24 bars: root and the chord's notes (MIDI).
struct Chord {
  int root;
  std::array<int, 3> notes;
};
// The notes are inverted to stay between 55 and 67, so the pad moves in small steps from chord to
// chord; the bass takes the root.
constexpr Chord C{48, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {55, 59, 62}},
    Em{40, {55, 59, 64}}, Dm{38, {57, 62, 65}};
// The size comes from kBars, so a list that is too short still compiles and leaves zeroed chords.
// The closing G leads back to the opening C when the tune loops.
const Chord kChords[kBars] = {C, Am, F, G, C, Em, F, G, F, G, Em, Am, Dm, G, C, C, C, Am, F, G, C, Em, F, G};

// Melody of the first eight bars (the A part), then the B part; beats from the part's start.
const std::vector<Step> kPartA = {
    {0, 1, 76},    {1, 1, 79},    {2, 0.5, 81},  {2.5, 0.5, 79}, {3, 1, 76},  {4, 1, 72},   {5, 1, 74},
    {6, 2, 76},    {8, 1, 77},    {9, 1, 81},    {10, 0.5, 79},  {10.5, 0.5, 77}, {11, 1, 76}, {12, 1.5, 74},
    {13.5, 0.5, 76}, {14, 2, 74}, {16, 1, 76},   {17, 1, 79},    {18, 1, 84},  {19, 0.5, 83}, {19.5, 0.5, 81},
    {20, 1, 79},   {21, 1, 76},   {22, 2, 79},   {24, 1, 81},    {25, 0.5, 79}, {25.5, 0.5, 77}, {26, 1, 76},
    {27, 1, 74},   {28, 1, 74},   {29, 0.5, 76}, {29.5, 0.5, 74}, {30, 2, 72}};
const std::vector<Step> kPartB = {
    {0, 1, 69},    {1, 1, 72},    {2, 1.5, 77},  {3.5, 0.5, 76}, {4, 1, 74},  {5, 1, 71},   {6, 2, 67},
    {8, 1, 67},    {9, 1, 71},    {10, 1.5, 76}, {11.5, 0.5, 74}, {12, 1, 72}, {13, 1, 69}, {14, 2, 76},
    {16, 1, 77},   {17, 1, 76},   {18, 1, 74},   {19, 1, 69},    {20, 1, 71},  {21, 1, 74},  {22, 2, 79},
    {24, 1.5, 76}, {25.5, 0.5, 74}, {26, 1, 72}, {27, 1, 76},    {28, 3, 79}};

void melody(Stereo& out, const std::vector<Step>& part, int firstBar, Voice voice, int shift, double gain,
            double pan) {
  for (const auto& s : part) {
    if (s.midi == 0) continue;
    // Beats count from firstBar: beat 2 of a part placed at bar 8 is beat 34 of the tune, about
    // 22.2 s in.
    double start = (firstBar * 4 + s.beat) * kBeat;
    // Holding a note for 92 % of its written length keeps it apart from the next one.
    render(out, {start, s.beats * kBeat * 0.92, static_cast<double>(s.midi + shift), voice, gain, pan}, true);
  }
}

Stereo silence(double seconds) { return Stereo(static_cast<size_t>(seconds * kSampleRate)); }

}  // namespace

Stereo backgroundTune() {
  Stereo out(kBeatFrames * 4 * kBars);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    double t0 = bar * 4 * kBeat;
    render(out, {t0, 3.6 * kBeat, static_cast<double>(c.root), Voice::Pluck, 0.32, 0}, true);
    render(out, {t0 + 2 * kBeat, 1.6 * kBeat, static_cast<double>(c.root + 7), Voice::Pluck, 0.22, 0}, true);
    for (int k = 0; k < 3; ++k)
      render(out, {t0, 3.9 * kBeat, static_cast<double>(c.notes[k]), Voice::Pad, 0.05, -0.6 + 0.6 * k}, true);
    // a rocking arpeggio in eighths
    const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      // The chord's top note goes up an octave, so the C chord plays 60, 64, 79, 64 twice in a
      // bar.
      int midi = c.notes[pattern[e]] + (e == 2 || e == 6 ? 12 : 0);
      render(out, {t0 + e * 0.5 * kBeat, 0.4 * kBeat, static_cast<double>(midi), Voice::Marimba,
                   e % 4 == 0 ? 0.14 : 0.1, -0.35}, true);
    }
  }
  melody(out, kPartA, 0, Voice::Flute, 0, 0.2, 0.15);
  melody(out, kPartB, 8, Voice::Flute, 0, 0.2, 0.15);
  // The A part returns on the bell, with the flute an octave below it.
  melody(out, kPartA, 16, Voice::Bell, 0, 0.2, 0.25);
  melody(out, kPartA, 16, Voice::Flute, -12, 0.12, -0.1);
  melody(out, kPartB, 8, Voice::Bell, 12, 0.05, 0.4);
  reverb(out, 0.35, true);
  // Comes last because the echo changes the peak. There is no fadeTail here: it would put a dip in
  // the loop.
  normalise(out, 0.8f);
  return out;
}

Stereo rightPiece() {
  Stereo out = silence(0.9);
  render(out, {0.0, 0.08, 88, Voice::Bell, 0.5, -0.15}, false);
  render(out, {0.075, 0.25, 95, Voice::Bell, 0.55, 0.15}, false);
  render(out, {0.075, 0.25, 83, Voice::Marimba, 0.25, 0}, false);
  reverb(out, 0.25, false);
  fadeTail(out, 0.05);
  normalise(out, 0.85f);
  return out;
}

Stereo wrongPiece() {
  Stereo out = silence(0.6);
  render(out, {0.0, 0.09, 55, Voice::Wood, 0.6, -0.1}, false);
  render(out, {0.13, 0.14, 50, Voice::Wood, 0.55, 0.1}, false);
  reverb(out, 0.15, false);
  fadeTail(out, 0.05);
  normalise(out, 0.7f);
  return out;
}

Stereo puzzleFinished() {
  Stereo out = silence(2.6);
  const int run[4] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    render(out, {i * 0.11, 0.1, static_cast<double>(run[i]), Voice::Marimba, 0.35, -0.3 + 0.2 * i}, false);
    render(out, {i * 0.11, 0.1, static_cast<double>(run[i] + 12), Voice::Bell, 0.25, -0.3 + 0.2 * i}, false);
  }
  // The chord enters at 0.44 s, one 0.11 s step after the run's last note.
  for (int m : {60, 64, 67, 72, 76})
    render(out, {0.44, 1.2, static_cast<double>(m), Voice::Flute, 0.16, (m - 66) / 12.0}, false);
  // Sparkles on 91, 96, 101, 94, 99 and 92, alternating left and right.
  for (int i = 0; i < 6; ++i)
    render(out, {0.5 + i * 0.09, 0.05, static_cast<double>(91 + (i * 5) % 12), Voice::Bell, 0.12, i % 2 ? 0.5 : -0.5},
           false);
  render(out, {0.44, 1.0, 48, Voice::Pluck, 0.35, 0}, false);
  reverb(out, 0.3, false);
  fadeTail(out, 0.05);
  normalise(out, 0.85f);
  return out;
}

}  // namespace sound
