#include "app/book/voice_alignment.h"

#include <cerrno>

#include <algorithm>
#include <cctype>

namespace app::book {
namespace {

constexpr double kMostMsPerLetter = 80;

std::string straightApostrophes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\u2019") == 0 || text.compare(i, 3, "\u2018") == 0) {
      out += '\'';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Flattens the records' words into one list, remembering which record each came from.
struct PageWords {
  std::vector<std::string> words;
  std::vector<size_t> recordOf;
};

PageWords pageWords(std::span<const WordRecord> table) {
  PageWords page;
  for (size_t r = 0; r < table.size(); ++r)
    for (std::string& w : spokenWords(table[r].name)) {
      page.words.push_back(std::move(w));
      page.recordOf.push_back(r);
    }
  return page;
}

}  // namespace

std::vector<std::string> spokenWords(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  auto finish = [&] {
    while (!word.empty() && word.back() == '\'') word.pop_back();
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (char c : straightApostrophes(name)) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) word += static_cast<char>(std::tolower(u));
    else if (c == '\'' && !word.empty()) word += c;
    else finish();
  }
  finish();
  return words;
}

namespace {

// What the alignment heard of each record.
struct HeardRecord {
  bool spoken = false;  // it has words to say
  bool heard = false;
  double start = 0, out = 0;
};

std::vector<HeardRecord> heardRecords(std::span<const WordRecord> table, const PageWords& page,
                                      const plat::speech::Alignment& heard) {
  std::vector<HeardRecord> records(table.size());
  std::vector<size_t> lettersBefore(table.size());  // of the record's words before the one at hand
  for (size_t w = 0; w < page.words.size(); ++w) {
    const size_t index = page.recordOf[w];
    HeardRecord& r = records[index];
    r.spoken = true;
    const auto letters = static_cast<double>(page.words[w].size());
    if (w < heard.words.size() && heard.words[w]) {
      const plat::speech::WordSpan& said = *heard.words[w];
      // A record of several words whose first was not heard begins earlier than the one that
      // was, by the time the letters before it take at that word's pace (a brisk one at most).
      const double msPerLetter = std::min((said.endMs - said.startMs) / letters, kMostMsPerLetter);
      if (!r.heard) r.start = said.startMs - msPerLetter * static_cast<double>(lettersBefore[index]);
      r.out = said.endMs;
      r.heard = true;
    }
    lettersBefore[index] += page.words[w].size();
  }
  return records;
}

// The first record not read: the first with words of which none lies in the part read.
size_t firstUnread(const PageWords& page, size_t wordsRead, size_t records) {
  return wordsRead < page.words.size() ? page.recordOf[wordsRead] : records;
}

// How much longer the child takes than the narrator, over the records heard.
double paceAgainstNarrator(std::span<const WordRecord> table, const std::vector<HeardRecord>& heard) {
  const auto first = std::find_if(heard.begin(), heard.end(), [](const HeardRecord& r) { return r.heard; });
  const auto last = std::find_if(heard.rbegin(), heard.rend(), [](const HeardRecord& r) { return r.heard; });
  if (first == heard.end()) return 1;
  const auto a = static_cast<size_t>(first - heard.begin()), b = static_cast<size_t>(heard.rend() - last - 1);
  const double narrator = table[b].out - table[a].start, child = heard[b].out - heard[a].start;
  return narrator > 0 && child > 0 ? std::clamp(child / narrator, 0.5, 2.0) : 1;
}

// The sound of [from, to]: its stretches that hold sound, or the whole of it when none does.
std::vector<std::pair<double, double>> soundIn(const std::vector<plat::speech::WordSpan>& sounded, double from, double to) {
  std::vector<std::pair<double, double>> parts;
  for (const auto& s : sounded)
    if (s.endMs > from && s.startMs < to) parts.emplace_back(std::max(s.startMs, from), std::min(s.endMs, to));
  if (parts.empty()) parts.emplace_back(from, to);
  return parts;
}

// The moment a share (0..1) of the way through the sound of parts: pauses take no share, so
// the words fall where the reader's voice is.
double throughSound(const std::vector<std::pair<double, double>>& parts, double share) {
  double total = 0;
  for (const auto& [a, b] : parts) total += b - a;
  double left = std::clamp(share, 0.0, 1.0) * total;
  for (const auto& [a, b] : parts) {
    if (left <= b - a) return a + left;
    left -= b - a;
  }
  return parts.back().second;
}

// Times records [a, b) as the narrator spaces them, their span fitted into the sound of parts.
void fitNarrator(std::span<const WordRecord> table, size_t a, size_t b,
                 const std::vector<std::pair<double, double>>& parts, std::vector<WordRecord>& out) {
  const double n0 = table[a].start, n1 = table[b - 1].out;
  const auto share = [&](double t) { return n1 > n0 ? (t - n0) / (n1 - n0) : 0; };
  for (size_t k = a; k < b; ++k) {
    out[k].start = throughSound(parts, share(table[k].start));
    out[k].out = throughSound(parts, share(table[k].out));
  }
}

// A word never starts before the one before it, and never runs into the next: the recogniser's
// word edges may touch or cross by a frame.
void keepInOrder(std::vector<WordRecord>& out) {
  double previousStart = 0;
  for (size_t r = 0; r < out.size(); ++r) {
    out[r].start = std::max(out[r].start, 0.0);
    if (!out[r].name.empty()) {
      out[r].start = std::max(out[r].start, previousStart);
      previousStart = out[r].start;
      for (size_t next = r + 1; next < out.size(); ++next)
        if (!out[next].name.empty()) {
          out[r].out = std::min(out[r].out, std::max(out[next].start, out[r].start));
          break;
        }
    }
    out[r].out = std::max(out[r].out, out[r].start);
  }
}

}  // namespace

FollowedReading retimed(std::span<const WordRecord> table, const plat::speech::Alignment& heard) {
  const PageWords page = pageWords(table);
  const std::vector<HeardRecord> records = heardRecords(table, page, heard);
  FollowedReading followed{std::vector<WordRecord>(table.begin(), table.end()), table.size(), false};
  std::vector<WordRecord>& out = followed.table;
  const size_t unread = firstUnread(page, heard.wordsRead, table.size());
  const double pace = paceAgainstNarrator(table, records);
  for (size_t r = 0; r < unread; ++r)
    if (records[r].heard) {
      out[r].start = records[r].start;
      out[r].out = records[r].out;
    }

  // Each run of records read but not heard, between the heard records around it.
  for (size_t a = 0; a < unread;) {
    if (records[a].heard) {
      ++a;
      continue;
    }
    size_t b = a;
    while (b < unread && !records[b].heard) ++b;
    const bool before = a > 0, after = b < unread;
    const double span = (table[b - 1].out - table[a].start) * pace;
    double from = before ? out[a - 1].out : std::max(0.0, (after ? out[b].start : 0) - span);
    double to = after ? out[b].start : std::min(heard.lengthMs, from + span);
    to = std::max(to, from);
    const bool spoken = std::any_of(records.begin() + static_cast<std::ptrdiff_t>(a),
                                    records.begin() + static_cast<std::ptrdiff_t>(b),
                                    [](const HeardRecord& h) { return h.spoken; });
    followed.partlyAligned = followed.partlyAligned || spoken;
    // A run that says nothing (a spacer, a dash) sits in the gap as it is; words go in its sound.
    fitNarrator(table, a, b, spoken ? soundIn(heard.sounded, from, to) : std::vector{std::pair(from, to)}, out);
    a = b;
  }

  // The records after the part read keep the narrator's pace from the last one read, and those
  // that would begin after the recording has ended are not lit.
  if (unread > 0 && unread < table.size()) {
    const double shift = out[unread - 1].out - table[unread - 1].out;
    for (size_t r = unread; r < table.size(); ++r) {
      out[r].start = table[r].start + shift;
      out[r].out = table[r].out + shift;
    }
    followed.litRecords = unread;
    while (followed.litRecords < table.size() && out[followed.litRecords].start < heard.lengthMs) ++followed.litRecords;
  }
  keepInOrder(out);
  return followed;
}

plat::Result<FollowedReading> alignToRecording(std::span<const WordRecord> table, plat::speech::ForcedAligner& aligner,
                                               std::span<const int16_t> samples, const std::atomic<bool>* cancel) {
  const PageWords page = pageWords(table);
  const plat::Result<plat::speech::Alignment> heard = aligner.align(samples, page.words, cancel);
  if (!heard) return heard.failure();
  if (heard->wordsRead == 0) return plat::Failure{"none of its words were read", ENODATA};
  if (heard->heardShare < kMinHeardShare)
    return plat::Failure{std::to_string(static_cast<int>(heard->heardShare * 100)) + " % of its words were heard",
                         ENODATA};
  return retimed(table, *heard);
}

}  // namespace app::book
