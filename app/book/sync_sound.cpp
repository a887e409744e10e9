/*
 * Lays a word table out as a text block and plays a reading of it as four alpha tweens per word:
 * the plain word out, its highlight in, and both back again. addSentence comes first, and its
 * block is what saySentence is then given. The tween ids go into the shared stash, which
 * pauseSentence, resumeSentence and clearSentence walk. The caller owns the block; the raw pointer
 * kept here is dropped when the block is destroyed.
 */
#include "app/book/sync_sound.h"

#include <algorithm>

namespace app::book {

namespace {

constexpr float kLineHeightFactor = 1.33f;
constexpr float kLineStepFactor = 1.25f;
constexpr float kWordGapDivisor = 5;
constexpr float kAdvanceFactor = 1.1f;

plat::Color toColor(const std::array<int, 3>& c) {
  return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1};
}

}  // namespace

SyncSound::SyncSound(plat::Animator& tween, PageStash& stash) : tween_(tween), stash_(stash) {
  plat::addDestroyListener(this);
}

SyncSound::~SyncSound() { plat::removeDestroyListener(this); }

std::unique_ptr<TextBlock> SyncSound::addSentence(const SentenceOptions& o) {
  // At font size 20 a line step is 20 * 1.33 * 1.25 = 33.25 and the gap between words is 20 / 5 =
  // 4.
  const float lineStep = o.fontSize * kLineHeightFactor * kLineStepFactor;
  const float wordGap = o.fontSize / kWordGapDivisor;
  // At least one group is made, which keeps the clamp range below valid.
  const int sentences = std::max(1, o.sentence);

  auto block = std::make_unique<TextBlock>();
  for (int g = 1; g <= sentences; ++g) {
    plat::Group* group = block->add<plat::Group>();
    group->setName("sentence" + std::to_string(g));
    group->setVisible(g == 1);
    block->groups.push_back(group);
  }

  float advance = 0;
  float lineTop = o.y;
  int previousGroup = 1;
  int id = 0;
  for (const WordRecord& rec : o.line) {
    ++id;
    // A record outside the block's groups is shown in the nearest one rather than dropped.
    const int grp = std::clamp(rec.Group, 1, sentences);
    // Sentence groups are shown one at a time in the same place, so a higher group starts again at
    // the top left. A lower number does not restart the layout, since previousGroup only grows.
    if (grp > previousGroup) {
      lineTop = o.y;
      advance = 0;
    }
    previousGroup = std::max(previousGroup, grp);

    const float px = o.x + advance + o.padding;
    const float py = lineTop + o.padding;
    const std::string name(rec.name);

    auto word = std::make_unique<WordText>(name, o.font, o.fontSize);
    word->setAnchor(0, 0);
    word->setPosition(px, py);
    word->setColor(toColor(o.fontColor));
    word->id = id;
    word->grp = grp;
    word->grpsize = sentences;
    word->lineEnd = rec.lineEnd;
    word->block = block.get();

    // The highlight belongs to the block and not to the sentence group, so hiding a group leaves
    // it alone and only its alpha hides it.
    HighlightText* hi = block->add<HighlightText>(name, o.font, o.fontSize);
    hi->setAnchor(0, 0);
    hi->setPosition(px, py);
    hi->setColor(toColor(o.fontColorHi));
    hi->setAlpha(0);
    hi->id = id;
    word->activeText = hi;

    // A word 40 wide at font size 20 moves the next one on by 40 * 1.1 + 4 = 48.
    advance += word->width() * kAdvanceFactor + wordGap;
    if (rec.newline) {
      lineTop += lineStep;
      advance = 0;
    }
    block->text.push_back(static_cast<WordText*>(block->groups[grp - 1]->insert(std::move(word))));
  }
  block_ = block.get();
  blockSerial_ = block->serial();
  return block;
}

void SyncSound::startTween(char letter, int id, plat::DisplayObject& target, float alpha,
                           double durationS, double delayMs, bool groupChange) {
  // Letter and record id make the key, such as "c7" for the fade-back of word 7.
  std::string key = letter + std::to_string(id);
  plat::TweenSpec spec;
  spec.to = {{plat::Prop::Alpha, alpha}};
  spec.durationS = durationS;
  // A delay below zero starts the tween at once.
  spec.delayS = std::max(0.0, delayMs) / 1000.0;
  spec.clock = readingClock_;
  spec.onComplete = [this, key, groupChange](const plat::TweenInfo& info) {
    // Only the tween the entry names may remove it: a later reading reuses the keys.
    auto it = stash_.find(key);
    if (it != stash_.end() && it->second == info.id) stash_.erase(it);
    if (!groupChange) return;
    auto* word = dynamic_cast<WordText*>(info.target);
    if (!word || !word->lineEnd || !word->block) return;
    // grp counts from 1 and groups from 0, so groups[grp] is the next sentence: the end of
    // sentence 1 hides groups[0] and shows groups[1]. After the last sentence nothing is shown
    // until clearSentence brings back the first.
    auto& groups = word->block->groups;
    groups[word->grp - 1]->setVisible(false);
    if (word->grp + 1 <= word->grpsize) groups[word->grp]->setVisible(true);
  };
  stash_[key] = tween_.tween(target, std::move(spec));
}

void SyncSound::saySentence(const SayOptions& o) {
  if (!o.textGroup) return;
  const double t = o.timeDelay.value_or(kDefaultTimeDelayMs);
  const auto& words = o.textGroup->text;
  // Words and records are paired by index, so a line of another length is read only as far as both
  // reach.
  const std::size_t n = std::min(words.size(), o.line.size());
  for (std::size_t i = 0; i < n; ++i) {
    const WordRecord& rec = o.line[i];
    WordText& word = *words[i];
    // With start 1500, out 1900 and the default t of 1000, the fade-in begins at 1500 - 100 - 1000
    // = 400 ms and the fade-back at 1900 + 150 - 1000 = 1050 ms.
    const double fadeIn = std::max(0.0, rec.start - kFadeInLeadMs - t);
    const double fadeBack = rec.out + kFadeBackLagMs - t;
    startTween('a', word.id, word, 0, 0.1, fadeIn, false);
    startTween('b', word.id, *word.activeText, 1, 0.1, fadeIn, false);
    // Only this tween carries the group change, because its target is the WordText that knows
    // lineEnd and its block.
    startTween('c', word.id, word, 1, 0.15, fadeBack, true);
    startTween('d', word.id, *word.activeText, 0, 0.15, fadeBack, false);
  }
}

bool SyncSound::pauseSentence() {
  for (const auto& [key, id] : stash_) tween_.pause(id);
  return true;
}

bool SyncSound::resumeSentence() {
  for (const auto& [key, id] : stash_) tween_.play(id);
  return true;
}

bool SyncSound::clearSentence() {
  // Cancelled rather than left paused: nothing could ever play them again.
  for (const auto& [key, id] : stash_) tween_.cancel(id);
  stash_ = PageStash{};
  if (!block_) return true;
  for (plat::Group* g : block_->groups) g->setVisible(false);
  if (!block_->groups.empty()) block_->groups.front()->setVisible(true);
  for (WordText* word : block_->text) {
    word->setColor({0, 0, 0, 1});
    word->setAlpha(1);
    word->activeText->setColor({1, 0, 0, 1});
    word->activeText->setAlpha(0);
  }
  return true;
}

void SyncSound::objectDestroyed(const plat::DisplayObject& obj) {
  // The serial was saved while the block was alive, so the check need not read through block_.
  if (block_ && obj.serial() == blockSerial_) block_ = nullptr;
}

}  // namespace app::book
