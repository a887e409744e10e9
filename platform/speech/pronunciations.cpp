#include "platform/speech/pronunciations.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace plat::speech {
namespace {

// "word(2)", an alternative pronunciation, is the word itself.
std::string_view baseWord(std::string_view said) {
  if (auto paren = said.find('('); paren != std::string_view::npos && paren > 0) said = said.substr(0, paren);
  return said;
}

// Calls entry(word, phones) for each line "word phone phone ..." of a dictionary file; comments
// (";", "#") and blank lines are passed over.
void eachEntry(const std::string& path, const std::function<void(std::string_view, std::string)>& entry) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    std::istringstream fields(line);
    std::string word, phone, phones;
    if (!(fields >> word)) continue;
    while (fields >> phone) phones += (phones.empty() ? "" : " ") + phone;
    if (!phones.empty()) entry(baseWord(word), std::move(phones));
  }
}

}  // namespace

Pronunciations::Pronunciations(std::string mainDictionary, const std::string& extraDictionary)
    : main_(std::move(mainDictionary)) {
  if (!extraDictionary.empty())
    eachEntry(extraDictionary, [&](std::string_view word, std::string phones) {
      extra_[std::string(word)].push_back(std::move(phones));
    });
}

std::vector<std::vector<std::string>> Pronunciations::of(const std::vector<std::string>& words) const {
  // One pass over the main dictionary for the page's words only: loading all of it into the
  // recogniser costs ten times the decoder's own start.
  std::unordered_map<std::string, std::vector<std::string>> found;
  std::unordered_set<std::string> wanted(words.begin(), words.end());
  std::ifstream in(main_);
  std::string line;
  while (std::getline(in, line)) {
    const size_t end = line.find(' ');
    if (end == std::string::npos || end == 0) continue;
    const std::string word(baseWord(std::string_view(line).substr(0, end)));
    if (!wanted.contains(word)) continue;
    std::istringstream fields(line.substr(end));
    std::string phone, phones;
    while (fields >> phone) phones += (phones.empty() ? "" : " ") + phone;
    if (!phones.empty()) found[word].push_back(std::move(phones));
  }
  std::vector<std::vector<std::string>> said;
  said.reserve(words.size());
  for (const std::string& w : words) {
    if (auto it = found.find(w); it != found.end()) said.push_back(it->second);
    else if (auto x = extra_.find(w); x != extra_.end()) said.push_back(x->second);
    else said.emplace_back();
  }
  return said;
}

}  // namespace plat::speech
