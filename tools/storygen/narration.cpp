#include "tools/storygen/narration.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/soundgen/mp3_writer.h"
#include "tools/storygen/loudness.h"
#include "tools/storygen/resample.h"
#include "tools/storygen/spoken_text.h"

namespace storygen {
namespace {

constexpr double kLeadInMs = 400;       // silence before the first word
constexpr double kClosingHoldMs = 700;  // how long a page's closing spacer lasts
constexpr double kTailMs = 400;         // silence kept after the last record
constexpr double kRampMs = 5;           // the faded-in stretch kept before a word that follows a pause
constexpr double kMaxTailMs = 250;      // how far a word's sound may ring on into the pause after it
constexpr double kKeptClosureMs = 15;   // the quiet kept between a word's start and its first sound
constexpr double kLongestClosureMs = 200;
constexpr double kPauseMinMs = 40;      // a gap in the utterance at least this long is a pause we tune
constexpr double kGapMinMs = 120, kGapMaxMs = 2000;
// A storyteller's pauses: this much longer than the voice's own after a sentence, less after a clause.
constexpr double kWantedSentenceExtraMs = 650;
constexpr double kClauseWeight = 0.3, kPhraseWeight = 0.3;
constexpr double kRateMin = 0.8, kRateMax = 1.3;
constexpr double kQuiet = 0.0015;  // RMS over 1 ms (about -56 dBFS at the book's loudness): no sound
constexpr double kHeard = 0.004;   // RMS over 2 ms (about -48 dBFS): a sound has begun
constexpr float kLimiterCeiling = 0.7f;  // about -3 dBFS
constexpr float kPeakLimit = 0.89f;       // -1 dBFS: room for the encoder's ripple

std::size_t samplesOf(double ms) { return static_cast<std::size_t>(std::lround(ms * kSpeechRate / 1000.0)); }
double msOf(std::size_t samples) { return samples * 1000.0 / kSpeechRate; }

double rmsAt(const std::vector<float>& s, std::size_t at, double ms) {
  const std::size_t n = samplesOf(ms);
  if (at + n > s.size()) return 0;
  double sum = 0;
  for (std::size_t i = at; i < at + n; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / n);
}
bool quiet(const std::vector<float>& s, std::size_t at) { return rmsAt(s, at, 1) < kQuiet; }
bool heard(const std::vector<float>& s, std::size_t at) { return rmsAt(s, at, 2) >= kHeard; }

// How much a pause after a record grows with the fitted extra: sentences most, clauses less.
double pauseWeight(const std::string& shown) {
  const std::string plain = [&] {
    std::string p;
    for (size_t i = 0; i < shown.size(); ++i) {
      const std::string_view rest = std::string_view(shown).substr(i);
      if (rest.starts_with("\u2026")) p += '.', i += 2;
      else if (rest.starts_with("\u2013")) p += ',', i += 2;
      else if (static_cast<unsigned char>(shown[i]) < 0x80) p += shown[i];
    }
    return p;
  }();
  const size_t last = plain.find_last_not_of("\"' ");
  if (last == std::string::npos) return 0;
  const char c = plain[last];
  if (c == '.' || c == '!' || c == '?') return 1;
  if (c == ',' || c == ';' || c == ':') return kClauseWeight;
  return kPhraseWeight;  // a breath the voice takes on its own
}

// One word-holding record in a synthesis: where the utterance puts it.
struct Word {
  size_t record;
  std::size_t start, end;  // samples: first segment's start, last segment's end
  std::size_t closure = 0; // quiet samples cut after start + kKeptClosureMs, so the word sounds at once
};

// A pause between two words of the utterance, and how much of it still sounds.
struct Pause {
  std::size_t length = 0;  // the utterance's gap; 0 when the words run together
  std::size_t tail = 0;    // the previous word's sound ringing on into it
  double weight = 0;
};

// One synthesis of the page at a speed, with its words and pauses found.
struct Take {
  double rate;
  std::vector<float> samples;  // at kSpeechRate, at the book's loudness
  std::vector<Word> words;
  std::vector<Pause> pauses;   // pauses[w]: the gap before words[w] (for w = 0, the lead-in)
  std::size_t speech = 0;      // samples of everything but the gaps
};

std::vector<Word> wordsOf(const StoryPage& page, const SpokenText& st, const Speech& speech) {
  int total = 0;
  for (int n : st.tokens) total += n;
  if (total != static_cast<int>(speech.tokens.size()))
    throw std::runtime_error("speech: Festival read " + std::to_string(speech.tokens.size()) + " tokens, the page has " +
                             std::to_string(total));
  std::vector<Word> words;
  size_t token = 0;
  for (size_t i = 0; i < page.records.size(); ++i) {
    std::vector<SpokenWord> spoken;
    for (int k = 0; k < st.tokens[i]; ++k, ++token)
      spoken.insert(spoken.end(), speech.tokens[token].words.begin(), speech.tokens[token].words.end());
    if (!st.tokens[i]) continue;
    const std::string which = "record " + std::to_string(i + 1) + " \"" + page.records[i].name + "\"";
    if (spoken.empty()) throw std::runtime_error("speech: " + which + " got no word from the synthesizer");
    auto at = [&](double seconds) { return std::min(samplesOf(seconds * 1000), speech.samples.size()); };
    const Word w{i, at(spoken.front().start), at(spoken.back().end)};
    if (w.end <= w.start || (!words.empty() && w.start < words.back().end))
      throw std::runtime_error("speech: " + which + " is out of order in the utterance");
    words.push_back(w);
  }
  return words;
}

Take takeAt(const StoryPage& page, const SpokenText& st, Voice voice, double rate, double gain) {
  voice.rate = rate;
  const Speech speech = speak(st.text, voice);
  Take t;
  t.rate = rate;
  t.samples.resize(speech.samples.size());
  std::transform(speech.samples.begin(), speech.samples.end(), t.samples.begin(),
                 [&](std::int16_t v) { return static_cast<float>(v / 32768.0 * gain); });
  t.words = wordsOf(page, st, speech);
  if (t.words.empty()) throw std::runtime_error("speech: the page says nothing");
  const auto& s = t.samples;
  for (Word& word : t.words) {
    if (heard(s, word.start)) continue;
    std::size_t sound = word.start;
    const std::size_t limit = std::min(word.end, word.start + samplesOf(kLongestClosureMs));
    while (sound < limit && !heard(s, sound)) ++sound;
    if (sound < limit && sound - word.start > samplesOf(kKeptClosureMs))
      word.closure = sound - word.start - samplesOf(kKeptClosureMs);
  }
  for (size_t w = 0; w < t.words.size(); ++w) {
    Pause p;
    const std::size_t from = w ? t.words[w - 1].end : 0, to = t.words[w].start;
    if (w == 0 || to - from >= samplesOf(kPauseMinMs)) {
      p.length = to - from;
      if (w > 0) {
        // The last sound of the word before, looking back from the end of its ring-on.
        std::size_t end = std::min(from + samplesOf(kMaxTailMs), to - std::min(to, samplesOf(kRampMs)));
        while (end > from && quiet(s, end - samplesOf(1))) --end;
        p.tail = end - from;
        p.weight = pauseWeight(page.records[t.words[w - 1].record].name);
      }
    }
    t.pauses.push_back(p);
  }
  t.speech = t.words.back().end - t.words.front().start;
  for (size_t w = 1; w < t.pauses.size(); ++w) t.speech -= t.pauses[w].length;
  for (const Word& word : t.words) t.speech -= word.closure;
  return t;
}

std::size_t gapAfterFit(const Pause& p, double extraMs) {
  const double ms = std::clamp(msOf(p.length) + p.weight * extraMs, kGapMinMs, kGapMaxMs);
  return std::max(samplesOf(ms), p.tail + samplesOf(kRampMs));
}

struct Assembly {
  std::vector<float> samples;
  std::vector<std::size_t> starts;  // per word, in samples
  std::size_t soundEnd = 0;
};

// The lead-in, then each word with its quiet closure cut short so it sounds at its start, and
// each pause rebuilt as the ring-on of the word before, silence, and a short fade into the next.
Assembly assemble(const Take& t, double extraMs) {
  const auto& s = t.samples;
  Assembly a;
  const std::size_t ramp = samplesOf(kRampMs);
  auto copy = [&](std::size_t from, std::size_t to) {
    if (to > from) a.samples.insert(a.samples.end(), s.begin() + from, s.begin() + to);
  };
  for (size_t w = 0; w < t.words.size(); ++w) {
    const Word& word = t.words[w];
    const Pause& p = t.pauses[w];
    const std::size_t gapBegin = w ? t.words[w - 1].end : 0;
    if (p.length) {
      const std::size_t gap = w ? gapAfterFit(p, extraMs) : samplesOf(kLeadInMs);
      const std::size_t fade = std::min(ramp, p.length - p.tail);
      copy(gapBegin, gapBegin + p.tail);
      a.samples.insert(a.samples.end(), gap - p.tail - fade, 0.f);
      for (std::size_t i = 0; i < fade; ++i) a.samples.push_back(s[word.start - fade + i] * float(i + 1) / (fade + 1));
    } else {
      copy(gapBegin, word.start);
    }
    a.starts.push_back(a.samples.size());
    std::size_t from = word.start;
    if (word.closure) {
      copy(from, from + samplesOf(kKeptClosureMs));
      from += samplesOf(kKeptClosureMs) + word.closure;
    }
    copy(from, word.end);
  }
  a.soundEnd = a.samples.size();
  return a;
}

// The extra pause after a sentence that ends the speech at endSamples, by bisection.
double extraFor(const Take& t, std::size_t endSamples) {
  auto total = [&](double extra) {
    std::size_t n = samplesOf(kLeadInMs) + t.speech;
    for (size_t w = 1; w < t.pauses.size(); ++w)
      if (t.pauses[w].length) n += gapAfterFit(t.pauses[w], extra);
    return n;
  };
  double lo = -2000, hi = 4000;
  for (int i = 0; i < 50; ++i) {
    const double mid = (lo + hi) / 2;
    (total(mid) < endSamples ? lo : hi) = mid;
  }
  return hi;
}

double weightSum(const Take& t) {
  double sum = 0;
  for (size_t w = 1; w < t.pauses.size(); ++w) sum += t.pauses[w].length ? t.pauses[w].weight : 0;
  return sum;
}

// The speed at which the pauses come out kWantedSentenceExtraMs longer than the voice's own,
// assuming speech and its own pauses both stretch as 1 / rate.
double rateFor(const Take& t, std::size_t endSamples) {
  std::size_t ownPauses = 0;
  for (size_t w = 1; w < t.pauses.size(); ++w) ownPauses += t.pauses[w].length;
  const double spoken = msOf(t.speech + ownPauses) * t.rate;
  const double room = msOf(endSamples) - kLeadInMs - kWantedSentenceExtraMs * weightSum(t);
  return std::clamp(room > 0 ? spoken / room : kRateMax, kRateMin, kRateMax);
}

std::vector<TimedRecord> timeRecords(const StoryPage& page, const Take& t, const Assembly& a) {
  const auto& s = a.samples;
  std::vector<TimedRecord> recs(page.records.size());
  for (size_t i = 0; i < recs.size(); ++i) recs[i].text = page.records[i];
  for (size_t w = 0; w < t.words.size(); ++w) {
    const std::size_t begin = a.starts[w];
    std::size_t end = w + 1 < a.starts.size() ? a.starts[w + 1] : a.soundEnd;
    while (end > begin + 1 && quiet(s, end - samplesOf(1))) --end;
    TimedRecord& r = recs[t.words[w].record];
    r.start = msOf(begin);
    r.out = msOf(end);
  }
  // Records that say nothing fill the silence around them.
  double previousOut = 0;
  for (size_t i = 0; i < recs.size(); ++i) {
    TimedRecord& r = recs[i];
    if (holdsWord(r.text.name)) {
      previousOut = r.out;
      continue;
    }
    if (r.text.blankLine) continue;  // a blank line is never spoken: 0 and 0
    r.start = previousOut;
    r.out = previousOut;
    for (size_t j = i + 1; j < recs.size(); ++j)
      if (holdsWord(recs[j].text.name)) {
        r.out = std::max(r.start, recs[j].start);
        break;
      }
    if (i + 1 == recs.size()) r.out = r.start + kClosingHoldMs;
  }
  return recs;
}

}  // namespace

Narration narratePage(const StoryPage& page, const Voice& voice, double lengthMs) {
  const SpokenText st = spokenTextOf(page);
  const bool closingSpacer = !page.records.empty() && !holdsWord(page.records.back().name) &&
                             !page.records.back().blankLine;
  const std::size_t speechEnd = samplesOf(lengthMs - (closingSpacer ? kClosingHoldMs : 0));

  // A first take at the voice's own speed sets the gain and the speed to fit; a third take
  // corrects the speed when the second's pauses still come out far from a storyteller's.
  Take take = takeAt(page, st, voice, 1.0, 1.0);
  const double gain = std::pow(10.0, (kNarrationLoudness - integratedLoudness(take.samples, kSpeechRate)) / 20);
  take = takeAt(page, st, voice, rateFor(take, speechEnd), gain);
  double extra = extraFor(take, speechEnd);
  if (std::fabs(extra - kWantedSentenceExtraMs) > 80) {
    take = takeAt(page, st, voice, rateFor(take, speechEnd), gain);
    extra = extraFor(take, speechEnd);
  }
  Assembly a = assemble(take, extra);

  Narration n;
  n.rate = take.rate;
  n.sentencePauseMs = extra;
  n.records = timeRecords(page, take, a);
  a.samples.resize(std::max(a.samples.size(), samplesOf(n.records.back().out + kTailMs)), 0.f);
  n.samples = resample(a.samples, kSpeechRate, sound::kSampleRate);
  // The voice's glottal pulses peak high for its loudness: set the level on the final samples,
  // take the few sharp peaks down, and set the level again (the limiter lowers it a little).
  for (int pass = 0; pass < 3; ++pass) {
    const float trim = static_cast<float>(
        std::pow(10.0, (kNarrationLoudness - integratedLoudness(n.samples, sound::kSampleRate)) / 20));
    for (float& v : n.samples) v *= trim;
    if (pass < 2) limitPeaks(n.samples, sound::kSampleRate, kLimiterCeiling);
  }
  n.loudness = integratedLoudness(n.samples, sound::kSampleRate);
  n.peak = peakOf(n.samples);
  if (n.peak > kPeakLimit)
    throw std::runtime_error("loudness: the narration would peak at " + std::to_string(n.peak) + " at " +
                             std::to_string(kNarrationLoudness) + " LUFS");
  return n;
}

}  // namespace storygen
