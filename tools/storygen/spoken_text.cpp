#include "tools/storygen/spoken_text.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>
#include <utility>

namespace storygen {
namespace {

// Words the voice's lexicon does not know and its letter-to-sound rules get wrong: the
// village's name, a possessive of a name, a sneeze, and a hush (a word with no vowel letter
// the voice would spell out).
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kRespellings = {{
    {"Pebbleby", "Pebble-bee"},
    {"Tess's", "Tesses"},
    {"Atchoo", "Ahchoo"},
    {"Shh", "Shuh"},
}};

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
}

}  // namespace

std::string plainPunctuation(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const std::string_view rest = s.substr(i);
    if (rest.starts_with("\u201c") || rest.starts_with("\u201d")) out += '"', i += 3;
    else if (rest.starts_with("\u2018") || rest.starts_with("\u2019")) out += '\'', i += 3;
    else if (rest.starts_with("\u2026")) out += "...", i += 3;
    else if (rest.starts_with("\u2013") || rest.starts_with("\u2014")) out += ',', i += 3;
    else if (static_cast<unsigned char>(s[i]) >= 0x80) ++i;  // nothing else is read aloud
    else out += s[i++];
  }
  return out;
}

bool holdsWord(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

std::string spokenToken(const std::string& token) {
  const std::string plain = plainPunctuation(token);
  const auto first = std::find_if(plain.begin(), plain.end(), isWordChar);
  const auto last = std::find_if(plain.rbegin(), plain.rend(), isWordChar).base();
  if (first >= last) return plain;
  return std::string(plain.begin(), first) + spokenSpelling(std::string(first, last)) + std::string(last, plain.end());
}

std::string spokenSpelling(const std::string& word) {
  for (const auto& [shown, spoken] : kRespellings)
    if (word == shown) return std::string(spoken);
  return word;
}

SpokenText spokenTextOf(const StoryPage& page) {
  SpokenText st;
  for (const StoryRecord& r : page.records) {
    if (!holdsWord(r.name)) {
      // A dash between words is read as a clause break on the word before it.
      const std::string mark = plainPunctuation(r.name);
      if (!mark.empty() && !st.text.empty() && st.text.back() == ' ') {
        st.text.pop_back();
        if (std::string_view(".,!?;:").find(st.text.back()) == std::string_view::npos) st.text += mark;
        st.text += ' ';
      }
      st.tokens.push_back(0);
      continue;
    }
    std::istringstream words(r.name);
    int n = 0;
    for (std::string w; words >> w; ++n) st.text += spokenToken(w) + ' ';
    st.tokens.push_back(n);
  }
  return st;
}

}  // namespace storygen
