#pragma once
// How the words of a page are said, as the recogniser's phones: from the main dictionary, or the
// story's own entries for the words it lacks.

#include <string>
#include <unordered_map>
#include <vector>

namespace plat::speech {

class Pronunciations {
 public:
  // Reads the extra entries (a missing file gives none); the main dictionary is read for each
  // page's words when they are asked for.
  Pronunciations(std::string mainDictionary, const std::string& extraDictionary);

  // Every pronunciation of each word, in the dictionary's order; none for a word neither knows.
  std::vector<std::vector<std::string>> of(const std::vector<std::string>& words) const;

 private:
  std::string main_;
  std::unordered_map<std::string, std::vector<std::string>> extra_;
};

}  // namespace plat::speech
