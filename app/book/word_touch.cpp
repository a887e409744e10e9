#include "app/book/word_touch.h"

namespace app::book {

WordTouch::WordTouch(PlayPart play, std::function<void()> stopChannel)
    : play_(std::move(play)), stopChannel_(std::move(stopChannel)) {}

void WordTouch::say(WordText& word, plat::SoundId sound, const WordRecord& times) {
  end();
  const unsigned long saying = ++saying_;
  // The end of a word stopped early (by the next touch, a reading, the page going) comes after
  // its light was put back: only the word still sounding is put back by its own end.
  const bool playing = play_(sound, times.start, times.out, [this, saying](bool) {
    if (saying == saying_) unlight();
  });
  if (!playing) return;
  word_ = &word;
  wordAlpha_ = word.alpha();
  lightAlpha_ = word.activeText->alpha();
  word.setAlpha(0);
  word.activeText->setAlpha(1);
}

void WordTouch::end() {
  if (!word_) return;
  ++saying_;
  unlight();
  stopChannel_();
}

void WordTouch::unlight() {
  if (!word_) return;
  word_->setAlpha(wordAlpha_);
  word_->activeText->setAlpha(lightAlpha_);
  word_ = nullptr;
}

}  // namespace app::book
