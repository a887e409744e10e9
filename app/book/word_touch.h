#pragma once
// A word touched while the page is not reading is said alone, in the voice the page is read in
// (its part of the page's sound), and lit for as long as it sounds.

#include <functional>

#include "app/book/sync_sound.h"
#include "app/book/word_table.h"
#include "platform/audio/audio.h"

namespace app::book {

class WordTouch {
 public:
  // A channel of its own, so that a reading paused on the narration channel keeps its place.
  static constexpr int kChannel = 14;

  // Plays [fromMs, untilMs) of a sound on kChannel, calling back on the event thread when it
  // ends; false when it does not play.
  using PlayPart = std::function<bool(plat::SoundId, double fromMs, double untilMs, std::function<void(bool)> ended)>;
  WordTouch(PlayPart play, std::function<void()> stopChannel);

  // Says word, whose record is times, from sound, and lights it until it has sounded; a word
  // still sounding ends first.
  void say(WordText& word, plat::SoundId sound, const WordRecord& times);
  // Ends the word sounding, if one is, and puts its light back as it stood.
  void end();
  // The word sounding now, or null.
  const WordText* sounding() const { return word_; }

 private:
  void unlight();

  PlayPart play_;
  std::function<void()> stopChannel_;
  WordText* word_ = nullptr;
  float wordAlpha_ = 1, lightAlpha_ = 0;  // as they stood before the word was lit
  unsigned long saying_ = 0;              // counts the words said, so an old one's end is known
};

}  // namespace app::book
