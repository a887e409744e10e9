#pragma once
// A page as the synthesizer reads it: plain ASCII, names respelled so the voice says them
// the way the story means them, and for each record how many of the text's tokens are its own.

#include <string>
#include <string_view>
#include <vector>

#include "tools/storygen/story.h"

namespace storygen {

struct SpokenText {
  std::string text;         // whitespace-separated tokens
  std::vector<int> tokens;  // per record: its tokens in text, in order (0 for a record that says nothing)
};

// Typographic punctuation as the plain marks a synthesizer's tokenizer knows; other non-ASCII dropped.
std::string plainPunctuation(std::string_view s);

// True when a record's text holds something the narrator says (a letter or digit).
bool holdsWord(const std::string& name);

// How the synthesizer should spell a word of the shown text (the same word when it needs no help).
std::string spokenSpelling(const std::string& word);

// One shown token (a word with its punctuation) as the synthesizer should read it: plain
// punctuation, the word respelled.
std::string spokenToken(const std::string& token);

// The spoken form of a page's records.
SpokenText spokenTextOf(const StoryPage& page);

}  // namespace storygen
