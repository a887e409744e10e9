#include "app/book/voice_alignment.h"

#include <cerrno>

#include <algorithm>
#include <cctype>

namespace app::book {
namespace {

// Time a reader takes over a word they were not heard saying: per letter, and at least.
constexpr double kMsPerLetter = 75;
constexpr double kMinUnheardMs = 150;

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

std::vector<WordRecord> retimed(std::span<const WordRecord> table, const plat::speech::Alignment& heard) {
  const PageWords page = pageWords(table);
  std::vector<WordRecord> out(table.begin(), table.end());
  std::vector<bool> known(table.size(), false);
  for (size_t w = 0; w < page.words.size() && w < heard.words.size(); ++w) {
    if (!heard.words[w]) continue;
    const size_t r = page.recordOf[w];
    if (!known[r]) out[r].start = heard.words[w]->startMs;
    out[r].out = heard.words[w]->endMs;
    known[r] = true;
  }
  // Unheard runs share the gap between the heard records around them.
  for (size_t r = 0; r < out.size();) {
    if (known[r]) {
      ++r;
      continue;
    }
    size_t end = r;
    while (end < out.size() && !known[end]) ++end;
    const size_t count = end - r;
    // Longer words take longer to say: a run gets the time its letters need, a spacer none, and
    // stands just before the next heard word, since a reader's pauses come after a sentence or a
    // clause, before the words that open the next.
    std::vector<double> letters(count);
    double total = 0;
    for (size_t k = 0; k < count; ++k) {
      for (const std::string& w : spokenWords(out[r + k].name)) letters[k] += static_cast<double>(w.size());
      total += letters[k];
    }
    const double need = std::max(total * kMsPerLetter, kMinUnheardMs);
    const bool before = r > 0, after = end < out.size();
    double from = before ? out[r - 1].out : 0;
    double to = after ? out[end].start : from + need;
    from = std::max(from, to - need);
    to = std::max(to, from);
    double at = from;
    for (size_t k = 0; k < count; ++k) {
      const double share = total > 0 ? (to - from) * letters[k] / total : (to - from) / count;
      out[r + k].start = at;
      out[r + k].out = at + share;
      at += share;
    }
    r = end;
  }
  // The recogniser's word edges may touch or cross by a frame; a word never runs into the next.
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
  return out;
}

plat::Result<std::vector<WordRecord>> alignToRecording(std::span<const WordRecord> table,
                                                       plat::speech::ForcedAligner& aligner,
                                                       std::span<const int16_t> samples,
                                                       const std::atomic<bool>* cancel) {
  const PageWords page = pageWords(table);
  const plat::Result<plat::speech::Alignment> heard = aligner.align(samples, page.words, cancel);
  if (!heard) return heard.failure();
  if (heard->heardShare < kMinHeardShare)
    return plat::Failure{std::to_string(static_cast<int>(heard->heardShare * 100)) + " % of its words were heard",
                         ENODATA};
  return retimed(table, *heard);
}

}  // namespace app::book
