#include "app/book/book_scene.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/shell/music.h"
#include "app/shell/scene_registry.h"
#include "platform/audio/audio.h"
#include "platform/audio/heard_clock.h"
#include "platform/input/input.h"
#include "platform/system/content_arrival.h"

namespace app::book {

namespace {
// The book's pictures and the font; each page's narration comes when that page is read.
constexpr std::string_view kFolders[] = {"image/book", "image/bookmenu", "image/record", "fonts"};

// The menu pauses the tune before the book opens; the book's home button resumes it.
const SceneRegistrar<BookScene> registrar({.scene = kBookScene,
                                           .keys = Keys::Consumed,
                                           .folders = kFolders,
                                           .menuEntry = "book_icon",
                                           .beforeMenuOpens = &Music::pauseMusic});

}  // namespace

std::string narrationPath(int page) { return "content/audio/page" + std::to_string(page) + ".mp3"; }

namespace {

// The content a page sound needs first: a page's narration (which a browser fetches when the page
// is first read); nothing for a recording.
std::vector<std::string> contentOf(const std::string& soundPath) {
  for (int page = 1; pageSpec(page); ++page)
    if (soundPath == narrationPath(page)) return {"audio/page" + std::to_string(page)};
  return {};
}

}  // namespace

int pageForBookmark(int bookMark) { return pageSpec(bookMark) ? bookMark : 1; }

BookScene::BookScene() : LayoutScreen(kBookScene) {}

BookScene::~BookScene() = default;

plat::Recorder& BookScene::recorder() { return recorder_ ? *recorder_ : systemRecorder(); }

void BookScene::onCreate(plat::Group& view) {
  const ContentArea area = contentArea();
  voice_.emplace(static_cast<BookOperations&>(*this), recordingExtension(device().platformName), folders(),
                 [this](std::function<void()> f) { post(std::move(f)); },
                 Appdb().followMyVoice() || GTable().followMyVoice);
  wordTouch_.emplace(
      [this](plat::SoundId sound, double fromMs, double untilMs, std::function<void(bool)> ended) {
        return playPart(WordTouch::kChannel, sound, fromMs, untilMs, whileVisiting(std::move(ended)));
      },
      [this] { audio().stop(WordTouch::kChannel); });
  engine_ = std::make_unique<SyncSound>(animator(), pageStash());
  booklist_ = std::make_unique<Booklist>(*engine_, area);
  ui_ = createUI(view, area);
  barStep_ = ui_.ControlGroup->localBounds().height() / 4;

  listenTaps({ui_.controls.HomeButton, ui_.AirShip, ui_.Bookmark, ui_.Navigation, ui_.playpause, ui_.Stop,
              ui_.Recording, ui_.MyVoice, ui_.Down, ui_.Up, ui_.rect});
  for (plat::Group* thumb : ui_.thumbs) listenTaps({thumb});
  // A finger that goes down on the strip stays the strip's, wherever it wanders: only touches
  // outside it reach the swipe handler that puts the strip away.
  listenTouch(*ui_.navSlider, [this](const plat::TouchEvent& e) {
    if (e.phase == plat::Phase::Began) input().setFocus(ui_.navSlider, e.id);
    return true;
  });
  listenTouchesAnywhere([this](const plat::TouchEvent& e) { return touched(e); });

  openPage(pageForBookmark(Appdb().bookMark()));
}

void BookScene::onEnter() {
  barTimer_ = after(kBarHideMs, [this] {
    barTimer_ = 0;
    if (barRaised()) lowerBar();
  });
  // Play-and-record mixing is an iOS 5 setting; none of the platforms we run on has it.
}

void BookScene::onExit() {
  if (voice_) voice_->leave();
  if (page_) wordTouch_->end();
  startTimer_ = barTimer_ = 0;
  if (page_) page_->clearsentence();
  page_ = nullptr;
}

void BookScene::onDestroy() {
  page_ = nullptr;
  booklist_.reset();
  engine_.reset();
}

void BookScene::openPage(int n) {
  if (!pageSpec(n)) n = 1;
  clearPage();
  std::unique_ptr<PageObject> built = booklist_->bookPage(n);
  currentPage_ = n;
  replacePageSound(narrationPath(n));
  page_ = static_cast<PageObject*>(ui_.PageGroup->insert(std::move(built)));

  RecordGroup& panel = page_->recordgroup;
  listenTaps({page_->Video, panel.record, panel.close, panel.shade});
  for (WordText* word : page_->b_TextBlock->text) listenTaps({word});
  listenTouch(*panel.shade, [](const plat::TouchEvent&) { return true; });
  readingEvent(ReadingEvent::PageOpened);
}

void BookScene::clearPage() {
  setArrows(TextArrows::OfferHide);
  voice_->pageCleared();
  dropPageSound();
  if (tagTween_) cancelTween(tagTween_);
  tagTween_ = 0;
  ui_.BookmarkTag->setAlpha(0);
  ui_.BookmarkTag->setY(ui_.tagY1);
  tag_ = Tag::Off;
  if (page_) {
    wordTouch_->end();
    page_->clearsentence();
    page_->removeSelf();
    page_ = nullptr;
  }
}

void BookScene::readingEvent(ReadingEvent e, WordText* touched) {
  const ReadingStep step = readingStep(reading_, e, readingFacts());
  reading_ = step.next;
  act(step.action, touched);
  ui_.Play->setAlpha(showsPlay(reading_) ? 1 : 0);
  ui_.Pause->setAlpha(showsPlay(reading_) ? 0 : 1);
}

ReadingFacts BookScene::readingFacts() const {
  return {.soundOnItsWay = soundLoading(),
          .finished = !audio().isPlaying(kNarrationChannel) && pageStash().empty()};
}

void BookScene::act(ReadingAction a, WordText* touched) {
  switch (a) {
    case ReadingAction::None: break;
    case ReadingAction::StartTimer: startTimer(); break;
    case ReadingAction::CancelStart: cancelStart(); break;
    case ReadingAction::Begin: beginReading(); break;
    case ReadingAction::Pause: pauseReading(); break;
    case ReadingAction::Resume: resumeReading(); break;
    case ReadingAction::Stop: stopReading(); break;
    case ReadingAction::EndWord: wordTouch_->end(); break;
    case ReadingAction::SayWord:
      if (touched) sayWord(*touched);
      break;
  }
}

void BookScene::startTimer() {
  cancelStart();
  startTimer_ = after(kStartDelayMs, [this] {
    startTimer_ = 0;
    readingEvent(ReadingEvent::StartDue);
  });
}

void BookScene::cancelStart() {
  if (startTimer_) cancelTimer(startTimer_);
  startTimer_ = 0;
}

void BookScene::beginReading() {
  wordTouch_->end();
  // Without a sound (none loaded, or a recording that wrote nothing) the words light up silently,
  // on the app's clock; with one they follow the sound as it is heard, started in the same moment.
  const bool sounding = pageSound_ && play(kNarrationChannel, pageSound_);
  engine_->useReadingClock(sounding ? plat::heardClock(audio(), kNarrationChannel, clock()) : nullptr);
  page_->readingTimes = voice_->readingTimes(currentPage_, sounding ? pageSoundPath_ : std::string());
  page_->playsentence();
}

void BookScene::pauseReading() {
  // The sound first, so the highlights freeze where the voice stops once the output has drained.
  if (pageSound_) audio().pause(kNarrationChannel);
  if (page_) page_->pausesentence();
}

void BookScene::resumeReading() {
  wordTouch_->end();
  if (page_) page_->resumesentence();
  if (pageSound_) audio().resume(kNarrationChannel);
}

void BookScene::stopReading() {
  cancelStart();
  if (page_) page_->clearsentence();
  if (pageSound_) audio().stop(kNarrationChannel);
}

void BookScene::dropPageSound() {
  ++pageSoundAsks_;
  contentAwaited_ = false;
  cancelSoundLoad(pageLoad_);
  pageLoad_ = 0;
  if (!pageSound_) return;
  audio().stop(kNarrationChannel);
  releaseSound(pageSound_);
  pageSound_ = 0;
  pageSoundPath_.clear();
}

void BookScene::replacePageSound(const std::string& path, const std::string& fallback) {
  dropPageSound();
  loadPageSound(path, fallback);
}

void BookScene::loadPageSound(const std::string& path, const std::string& fallback) {
  // The narration still on its way holds the reading's start as a loading sound does; if it
  // cannot come, the load finds no file and the words light up silently.
  const unsigned long asked = ++pageSoundAsks_;
  contentAwaited_ = true;
  auto load = whileVisiting([this, path, fallback, asked] {
    if (asked != pageSoundAsks_) return;
    contentAwaited_ = false;
    startPageSoundLoad(path, fallback);
  });
  plat::whenContentArrived(contentOf(path), load, load);
}

void BookScene::startPageSoundLoad(const std::string& path, const std::string& fallback) {
  // A sound for a page that is gone lands unseen (dropPageSound cancels it), as one for a visit that is.
  pageLoad_ = loadSoundAsync(path, [this, path, fallback](const plat::Result<plat::SoundId>& sound) {
    if (!sound && !fallback.empty()) {  // a recording not made
      loadPageSound(fallback, {});
      return;
    }
    if (!sound) sayNotLoaded(path, sound.failure());
    pageLoad_ = 0;
    pageSound_ = sound.valueOr(0);
    pageSoundPath_ = sound ? path : std::string();
    readingEvent(ReadingEvent::SoundLanded);
  });
}

// bar_ records where the bar is heading, not where it is; barRaised adds the check that the slide
// is over. The old tweens are cancelled so that two slides do not pull at the same property.
void BookScene::moveBar(float offset, float iconAlpha) {
  bar_ = offset == 0 ? Bar::Raised : Bar::Lowered;
  cancelTween(barTween_);
  cancelTween(iconTween_);
  barTween_ = transitionTo(*ui_.ControlGroup, {{plat::Prop::Y, offset}}, kSlideMs);
  iconTween_ = transitionTo(*ui_.IconGroup, {{plat::Prop::Alpha, iconAlpha}}, kSlideMs);
}

// Counts from the bar's present height: one resting at barStep_ goes to twice barStep_, a raised
// one to barStep_.
void BookScene::barDownOneStep() { moveBar(ui_.ControlGroup->y() + barStep_, 0); }

bool BookScene::barRaised() const { return bar_ == Bar::Raised && !animator().running(barTween_); }

void BookScene::moveStrip(Strip to) {
  if (strip_ == to) return;  // already there or on its way
  // Below the screen for the slide's first frames, while its pictures land.
  if (to == Strip::Shown) fillStrip(ui_);
  cancelTween(stripTween_);
  strip_ = to;
  stripTween_ = transitionTo(*ui_.navSlider, {{plat::Prop::Y, to == Strip::Shown ? ui_.navY2 : ui_.navY1}}, kSlideMs);
}

void BookScene::moveTag(float y, float alpha) {
  cancelTween(tagTween_);
  tagTween_ = transitionTo(*ui_.BookmarkTag, {{plat::Prop::Y, y}, {plat::Prop::Alpha, alpha}}, kTagMs);
}

void BookScene::tapBookmark() {
  if (tagTween_ && animator().running(tagTween_)) return;
  if (tag_ == Tag::Off) {
    Appdb().setBookMark(currentPage_);
    if (GTable().saveData) GTable().saveData();
    tag_ = Tag::On;
    moveTag(ui_.tagY2, 1);
  } else {
    Appdb().setBookMark(1);
    if (GTable().saveData) GTable().saveData();
    tag_ = Tag::Off;
    moveTag(ui_.tagY1, 0);
  }
}

void BookScene::playClip() {
  readingEvent(ReadingEvent::ClipShown);
  playRemoteVideo(clipPath(currentPage_), whileVisiting([this] { readingEvent(ReadingEvent::ClipEnded); }));
}

void BookScene::showText(bool shown) {
  const float a = shown ? 1.0f : 0.0f;
  page_->b_TextBlock->setAlpha(a);
  page_->Textpad->setAlpha(a);
  setArrows(shown ? TextArrows::OfferHide : TextArrows::OfferShow);
}

void BookScene::setArrows(TextArrows a) {
  // arrows_ is what tapped tests. Dimmed leaves Down half visible, yet neither arrow answers a
  // tap.
  arrows_ = a;
  ui_.Up->setAlpha(a == TextArrows::OfferHide ? 1 : 0);
  ui_.Down->setAlpha(a == TextArrows::OfferShow ? 1 : a == TextArrows::Dimmed ? 0.5f : 0);
}

void BookScene::tapped(plat::DisplayObject& target) {
  if (voice_->isPanelOpen()) {
    if (!page_) return;
    if (&target == page_->recordgroup.record)
      voice_->tapRecord();
    else if (&target == page_->recordgroup.close)
      voice_->tapClose();
    return;
  }
  if (&target == ui_.AirShip) {
    if (barRaised())
      lowerBar();
    else
      moveBar(0, 1);
  } else if (&target == ui_.controls.HomeButton) {
    if (page_) page_->clearsentence();
    music().resumeMusic();
    goHome();
  } else if (&target == ui_.Up) {
    if (arrows_ == TextArrows::OfferHide && page_) showText(false);
  } else if (&target == ui_.Down) {
    if (arrows_ == TextArrows::OfferShow && page_) showText(true);
  } else if (&target == ui_.Bookmark) {
    tapBookmark();
  } else if (&target == ui_.Stop) {
    readingEvent(ReadingEvent::StopTapped);
  } else if (&target == ui_.playpause) {
    readingEvent(ReadingEvent::PlayPauseTapped);
  } else if (&target == ui_.Navigation) {
    if (!animator().running(stripTween_)) moveStrip(strip_ == Strip::Hidden ? Strip::Shown : Strip::Hidden);
  } else if (&target == ui_.Recording) {
    voice_->openPanel();
  } else if (&target == ui_.MyVoice) {
    voice_->tapMyVoice();
  } else if (page_ && &target == page_->Video) {
    playClip();
  } else if (auto* word = dynamic_cast<WordText*>(&target)) {
    readingEvent(ReadingEvent::WordTouched, word);
  } else {
    for (int page = 1; page <= kPageCount; ++page) {
      if (&target != ui_.thumbs[static_cast<std::size_t>(page - 1)]) continue;
      moveStrip(Strip::Hidden);
      openPage(page);
      return;
    }
  }
}

void BookScene::sayWord(WordText& word) {
  if (!page_ || !pageSound_ || arrows_ != TextArrows::OfferHide) return;
  // The recording's own times only: one not aligned yet has none to say its words by.
  const bool narration = pageSoundPath_ == narrationPath(currentPage_);
  if (!narration && std::string_view(voice_->timing(currentPage_, pageSoundPath_)) == "narrator") return;
  const std::span<const WordRecord> times = voice_->readingTimes(currentPage_, pageSoundPath_);
  const auto index = static_cast<size_t>(word.id - 1);
  // A word after the end of a reading that stopped early was never said.
  if (index < times.size() && !word.text().empty()) wordTouch_->say(word, pageSound_, times[index]);
}

plat::Json BookScene::dumpState() const {
  if (!voice_) return nullptr;
  return {{"reading", {{"timing", voice_->timing(currentPage_, pageSoundPath_)}}}};
}

bool BookScene::touched(const plat::TouchEvent& e) {
  if (voice_->isPanelOpen()) return true;
  // The panel's pictures set off as the finger goes down on Recording: they are there by the tap.
  if (e.phase == plat::Phase::Began && page_ && ui_.Recording->hitTest({e.x, e.y}))
    addRecordPanelPictures(*page_, contentArea());
  moveStrip(Strip::Hidden);
  if (e.phase != plat::Phase::Ended) return true;
  const float leftwards = e.xStart - e.x;
  if (leftwards > kSwipeDistance && currentPage_ < kPageCount)
    openPage(currentPage_ + 1);
  else if (-leftwards > kSwipeDistance && currentPage_ > 1)
    openPage(currentPage_ - 1);
  return true;
}

}  // namespace app::book
