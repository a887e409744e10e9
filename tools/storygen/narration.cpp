#include "tools/storygen/narration.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace storygen {
namespace {

constexpr double kLeadInMs = 400;       // silence before the first word
constexpr double kClosingHoldMs = 700;  // how long a page's closing spacer lasts
constexpr double kTailMs = 400;         // silence kept after the last record
constexpr double kKeptClosureMs = 10;   // silence kept between a word's event and its first sound
constexpr double kPauseMinMs = 80;      // a silence at least this long before a word is a pause we tune
constexpr double kTunedPauseMinMs = 150, kTunedPauseMaxMs = 1600;
constexpr double kWantedExtraPauseMs = 250;  // children follow better with pauses longer than espeak's
constexpr int kRateMin = 95, kRateMax = 185;
constexpr double kQuietLevel = 150;  // RMS in 16-bit units

std::size_t samplesOf(double ms) { return static_cast<std::size_t>(std::lround(ms * kSpeechRate / 1000.0)); }
double msOf(std::size_t samples) { return samples * 1000.0 / kSpeechRate; }

bool silent(std::int16_t s) { return s > -4 && s < 4; }

// The page as the synthesizer reads it, and each record's code point range in it.
struct SpeechText {
  std::string text;
  std::vector<int> begin, end;  // -1 for records that say nothing
};

// Curly quotes make espeak-ng drop the next word's event; straight ones keep the
// same code point count, so positions still match the shown text.
void appendSpoken(std::string& out, const std::string& name) {
  for (size_t i = 0; i < name.size();) {
    const std::string_view rest = std::string_view(name).substr(i);
    if (rest.starts_with("\u201c") || rest.starts_with("\u201d")) {
      out += '"';
      i += 3;
    } else if (rest.starts_with("\u2018") || rest.starts_with("\u2019")) {
      out += '\'';
      i += 3;
    } else {
      out += name[i++];
    }
  }
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\''; }

// espeak-ng reads some word pairs ("in the", "out of") as one word and reports one
// event for both; a '|' between two letters keeps them apart without a pause.
void separateWords(std::string& text) {
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == ' ' && isLetter(text[i - 1]) && isLetter(text[i + 1])) text[i] = '|';
}

SpeechText speechTextOf(const StoryPage& page) {
  SpeechText st;
  int position = 0;
  for (const StoryRecord& r : page.records) {
    if (!holdsWord(r.name)) {
      // Punctuation such as a dash is still read: it shapes the pauses.
      if (!r.name.empty()) {
        appendSpoken(st.text, r.name);
        st.text += ' ';
        position += codePoints(r.name) + 1;
      }
      st.begin.push_back(-1);
      st.end.push_back(-1);
      continue;
    }
    const std::string name = r.name.substr(r.name.find_first_not_of(' '));
    st.begin.push_back(position);
    appendSpoken(st.text, name);
    position += codePoints(name);
    st.end.push_back(position);
    st.text += ' ';
    ++position;
  }
  separateWords(st.text);
  return st;
}

// Where each word-holding record begins in the raw speech, from the word events.
std::vector<std::size_t> eventSamples(const StoryPage& page, const SpeechText& st, const Speech& speech) {
  std::vector<std::size_t> at(page.records.size(), 0);
  for (size_t i = 0; i < page.records.size(); ++i) {
    if (st.begin[i] < 0) continue;
    auto word = std::find_if(speech.words.begin(), speech.words.end(), [&](const SpokenWord& w) {
      return w.charIndex >= st.begin[i] && w.charIndex < st.end[i];
    });
    if (word == speech.words.end())
      throw std::runtime_error("speech: record " + std::to_string(i + 1) +
                               " \"" + page.records[i].name + "\" got no word from the synthesizer");
    at[i] = std::min(word->sample, speech.samples.size());
  }
  return at;
}

// The silence around one word event: a pause before it and a closure after it.
struct WordGap {
  std::size_t event;
  std::size_t pauseBegin;    // == event when no tunable pause precedes the word
  std::size_t closureBegin;  // first silent sample at or just after the event, or event
  std::size_t closureEnd;    // first sound after the closure, or closureBegin
};

// Quieter than the softest speech sound a listener (or a level meter) picks up: a 1 ms
// stretch below about -47 dBFS. espeak leaves some closures faintly voiced, not silent.
bool quiet(const std::vector<std::int16_t>& s, std::size_t at) {
  const std::size_t n = samplesOf(1);
  if (at + n > s.size()) return true;
  double sum = 0;
  for (std::size_t i = at; i < at + n; ++i) sum += double(s[i]) * s[i];
  return sum / n < kQuietLevel * kQuietLevel;
}

std::vector<WordGap> wordGaps(const std::vector<std::int16_t>& s, const std::vector<std::size_t>& events) {
  std::vector<WordGap> gaps;
  std::size_t floor = 0;
  for (std::size_t e : events) {
    WordGap g{e, e, e, e};
    const std::size_t look = std::min(s.size(), e + samplesOf(3));
    std::size_t c = e;
    while (c < look && !quiet(s, c)) ++c;
    if (c < look) {
      g.closureBegin = c;
      g.closureEnd = c;
      while (g.closureEnd < s.size() && quiet(s, g.closureEnd)) ++g.closureEnd;
      if (c == e) {
        std::size_t a = e;
        while (a > floor && silent(s[a - 1])) --a;
        if (e - a >= samplesOf(kPauseMinMs)) g.pauseBegin = a;
      }
    }
    gaps.push_back(g);
    floor = g.closureEnd;
  }
  return gaps;
}

struct Assembly {
  std::vector<std::int16_t> samples;
  std::vector<std::size_t> starts;  // per word event, in the assembled samples
  std::size_t soundEnd = 0;
};

// Lead-in, then the speech with every tunable pause set to its new length and
// every closure after a word event cut short, so each word sounds at its event.
Assembly assemble(const std::vector<std::int16_t>& s, const std::vector<WordGap>& gaps,
                  const std::vector<std::size_t>& pauses) {
  Assembly out;
  out.samples.assign(samplesOf(kLeadInMs), 0);
  auto copy = [&](std::size_t from, std::size_t to) {
    if (to > from) out.samples.insert(out.samples.end(), s.begin() + from, s.begin() + to);
  };
  std::size_t cursor = 0;
  for (size_t i = 0; i < gaps.size(); ++i) {
    const WordGap& g = gaps[i];
    if (g.event < cursor) {  // two records on one event: nothing between them
      out.starts.push_back(out.samples.size());
      continue;
    }
    if (g.pauseBegin < g.event) {
      copy(cursor, g.pauseBegin);
      out.samples.insert(out.samples.end(), pauses[i], 0);
    } else {
      copy(cursor, g.event);
    }
    out.starts.push_back(out.samples.size());
    cursor = g.event;
    const std::size_t kept = g.closureBegin + samplesOf(kKeptClosureMs);
    if (g.closureEnd > kept) {
      copy(cursor, kept);
      cursor = g.closureEnd;
    }
  }
  std::size_t end = s.size();
  while (end > cursor && silent(s[end - 1])) --end;
  copy(cursor, end);
  out.soundEnd = out.samples.size();
  return out;
}

struct Tunable {
  std::vector<std::size_t> original;  // per word event; 0 where no tunable pause
  int count = 0;
};

Tunable tunableOf(const std::vector<WordGap>& gaps) {
  Tunable t;
  for (const WordGap& g : gaps) {
    t.original.push_back(g.event - g.pauseBegin);
    t.count += g.event > g.pauseBegin;
  }
  return t;
}

std::vector<std::size_t> pausesWithExtra(const Tunable& t, double extraMs) {
  std::vector<std::size_t> p(t.original.size(), 0);
  for (size_t i = 0; i < p.size(); ++i) {
    if (!t.original[i]) continue;
    const double ms = std::clamp(msOf(t.original[i]) + extraMs, kTunedPauseMinMs, kTunedPauseMaxMs);
    p[i] = samplesOf(ms);
  }
  return p;
}

// One synthesis of the page at a rate, with its word events and pauses found.
struct Take {
  Speech speech;
  std::vector<size_t> wordRecords;  // record index of each word event
  std::vector<WordGap> gaps;
  Tunable tunable;
  std::size_t fixedSamples = 0;     // everything but the tunable pauses
};

Take takeAt(const StoryPage& page, const SpeechText& st, Voice voice, int rate) {
  voice.wordsPerMinute = rate;
  Take take;
  take.speech = speak(st.text, voice);
  const std::vector<std::size_t> at = eventSamples(page, st, take.speech);
  std::vector<std::size_t> events;
  for (size_t i = 0; i < page.records.size(); ++i)
    if (st.begin[i] >= 0) {
      take.wordRecords.push_back(i);
      events.push_back(at[i]);
    }
  take.gaps = wordGaps(take.speech.samples, events);
  take.tunable = tunableOf(take.gaps);
  const std::vector<std::size_t> none(events.size(), 0);
  take.fixedSamples = assemble(take.speech.samples, take.gaps, none).soundEnd;
  return take;
}

// The extra pause length that ends the speech at endSamples, by bisection.
double extraFor(const Take& take, std::size_t endSamples) {
  double lo = -2000, hi = 3000;
  for (int i = 0; i < 50; ++i) {
    const double mid = (lo + hi) / 2;
    std::size_t total = take.fixedSamples;
    for (std::size_t p : pausesWithExtra(take.tunable, mid)) total += p;
    (total < endSamples ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

std::vector<TimedRecord> timeRecords(const StoryPage& page, const Take& take, const Assembly& a) {
  const auto& s = a.samples;
  std::vector<TimedRecord> recs(page.records.size());
  for (size_t i = 0; i < recs.size(); ++i) recs[i].text = page.records[i];
  for (size_t w = 0; w < take.wordRecords.size(); ++w) {
    const std::size_t begin = a.starts[w];
    const std::size_t next = w + 1 < a.starts.size() ? a.starts[w + 1] : a.soundEnd;
    std::size_t end = std::max(next, begin);
    while (end > begin && silent(s[end - 1])) --end;
    TimedRecord& r = recs[take.wordRecords[w]];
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

bool holdsWord(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

Narration narratePage(const StoryPage& page, const Voice& voice, double lengthMs) {
  const SpeechText st = speechTextOf(page);
  const bool closingSpacer = !page.records.empty() && !holdsWord(page.records.back().name) &&
                             !page.records.back().blankLine;
  const double speechEndMs = lengthMs - (closingSpacer ? kClosingHoldMs : 0);
  const std::size_t speechEnd = samplesOf(speechEndMs);

  // Slower speech leaves less room for pauses: find the rate at which the pauses come
  // out about kWantedExtraPauseMs longer than espeak's own, then set them to end the page exactly.
  auto extraAt = [&](int rate) {
    const Take t = takeAt(page, st, voice, rate);
    if (!t.tunable.count) return kWantedExtraPauseMs;
    double original = 0;
    for (std::size_t p : t.tunable.original) original += msOf(p);
    return (msOf(speechEnd) - msOf(t.fixedSamples) - original) / t.tunable.count;
  };
  int lo = kRateMin, hi = kRateMax;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (extraAt(mid) < kWantedExtraPauseMs ? lo : hi) = mid;
  }
  const int rate = hi;
  Take take = takeAt(page, st, voice, rate);
  const Assembly a = assemble(take.speech.samples, take.gaps, pausesWithExtra(take.tunable, extraFor(take, speechEnd)));

  Narration n;
  n.wordsPerMinute = rate;
  n.records = timeRecords(page, take, a);
  n.samples = a.samples;
  const double lastOut = n.records.empty() ? 0 : n.records.back().out;
  n.samples.resize(std::max(n.samples.size(), samplesOf(lastOut + kTailMs)), 0);
  return n;
}

}  // namespace storygen
