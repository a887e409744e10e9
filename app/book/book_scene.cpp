#include "app/book/book_scene.h"

#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "app/shell/scene_registry.h"
#include "app/videos/remote_video.h"
#include "platform/audio/audio.h"
#include "platform/audio/heard_clock.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"

namespace app::book {

namespace {

plat::Runtime& rt() { return plat::Runtime::get(); }
plat::Animator& animator() { return GTable.tween ? *GTable.tween : rt().animator(); }

const SceneRegistrar<BookScene> registrar(kBookScene);

}  // namespace

std::string narrationPath(int page) { return "content/audio/page" + std::to_string(page) + ".mp3"; }

int pageForBookmark(int bookMark) { return pageSpec(bookMark) ? bookMark : 1; }

BookScene::BookScene() : Screen(kBookScene) {}

BookScene::~BookScene() {
  if (alive_) *alive_ = false;
}

plat::Recorder& BookScene::recorder() { return recorder_ ? *recorder_ : rt().recorder(); }

void BookScene::onCreate(plat::Group& view) {
  if (alive_) *alive_ = false;
  alive_ = std::make_shared<bool>(true);
  // The scene object may serve several visits: every visit starts from the same state.
  isStopped_ = false;
  startTimer_ = barTimer_ = 0;
  barTween_ = iconTween_ = stripTween_ = tagTween_ = 0;
  const ContentArea area = contentArea();
  voice_.emplace(*this, recordingExtension(rt().device().platformName));
  engine_ = std::make_unique<SyncSound>(animator(), pageStash);
  booklist_ = std::make_unique<Booklist>(*engine_, area);
  ui_ = createUI(view, area);
  barStep_ = ui_.ControlGroup->localBounds().height() / 4;

  listenTaps({ui_.HomeButton, ui_.AirShip, ui_.Bookmark, ui_.Navigation, ui_.playpause, ui_.Stop, ui_.Recording,
              ui_.MyVoice, ui_.Down, ui_.Up, ui_.rect});
  for (plat::Group* thumb : ui_.thumbs) listenTaps({thumb});
  // A finger that goes down on the strip stays the strip's, wherever it wanders: only touches
  // outside it reach the swipe handler that puts the strip away.
  listenTouch(*ui_.navSlider, [this](const plat::TouchEvent& e) {
    if (e.phase == plat::Phase::Began) rt().input().setFocus(ui_.navSlider, e.id);
    return true;
  });
  listenTouchesAnywhere([this](const plat::TouchEvent& e) { return touched(e); });

  openPage(pageForBookmark(Appdb.bookMark()));
}

void BookScene::onEnter() {
  barTimer_ = after(kBarHideMs, [this] {
    barTimer_ = 0;
    if (ui_.ControlGroup->y() == 0) lowerBar();
  });
  // Play-and-record mixing is an iOS 5 setting; none of the platforms we run on has it.
}

void BookScene::onExit() {
  if (voice_) voice_->leave();
  startTimer_ = barTimer_ = 0;
  if (page_) page_->clearsentence();
  dropPageSound();
  if (alive_) *alive_ = false;
  page_ = nullptr;
}

void BookScene::onDestroy() {
  ui_ = {};
  page_ = nullptr;
  booklist_.reset();
  engine_.reset();
}

void BookScene::openPage(int n) {
  if (!pageSpec(n)) n = 1;
  ui_.Pause->setAlpha(1);
  ui_.Play->setAlpha(0);
  clearPage();
  std::unique_ptr<PageObject> built = booklist_->bookPage(n);
  currentPage_ = n;
  replacePageSound(narrationPath(n));
  page_ = static_cast<PageObject*>(ui_.PageGroup->insert(std::move(built)));

  RecordGroup& panel = page_->recordgroup;
  listenTaps({page_->Video, panel.record, panel.close, panel.shade});
  listenTouch(*panel.shade, [](const plat::TouchEvent&) { return true; });

  if (startTimer_) cancelTimer(startTimer_);
  startTimer_ = after(kStartDelayMs, [this] {
    startTimer_ = 0;
    startReading();
  });
}

void BookScene::clearPage() {
  ui_.Down->setAlpha(0);
  ui_.Up->setAlpha(1);
  ui_.MyVoice->setAlpha(1);
  ui_.MyVoiceTick->setAlpha(0);
  voice_->pageCleared();
  dropPageSound();
  if (tagTween_) cancelTween(tagTween_);
  tagTween_ = 0;
  ui_.BookmarkTag->setAlpha(0);
  ui_.BookmarkTag->setY(ui_.tagY1);
  if (page_) {
    page_->clearsentence();
    page_->removeSelf();
    page_ = nullptr;
  }
}

void BookScene::startReading() {
  if (!page_) return;
  // The highlighting and the narration start in one moment, so a start waits for the sound.
  if (soundLoading_) {
    startWhenLoaded_ = true;
    return;
  }
  beginReading();
}

void BookScene::beginReading() {
  // Without a sound (none loaded, or a recording that wrote nothing) the words light up silently,
  // on the app's clock; with one they follow the sound as it is heard, started in the same moment.
  const bool sounding = pageSound_ && play(kNarrationChannel, pageSound_);
  engine_->useReadingClock(sounding ? plat::heardClock(rt().audio(), kNarrationChannel, rt().clock()) : nullptr);
  page_->readingTimes = voice_->readingTimes(currentPage_, sounding ? pageSoundPath_ : std::string());
  page_->playsentence();
  isStopped_ = false;
}

void BookScene::pauseReading() {
  // The sound first, so the highlights freeze where the voice stops once the output has drained.
  if (pageSound_ && !isStopped_) rt().audio().pause(kNarrationChannel);
  if (page_) page_->pausesentence();
}

void BookScene::resumeReading() {
  if (page_) page_->resumesentence();
  if (pageSound_ && !isStopped_) rt().audio().resume(kNarrationChannel);
}

void BookScene::stopReading() {
  // A start still pending would otherwise read the page behind Play, or into the record panel.
  if (startTimer_) cancelTimer(startTimer_);
  startTimer_ = 0;
  startWhenLoaded_ = false;
  if (page_) page_->clearsentence();
  if (pageSound_) rt().audio().stop(kNarrationChannel);
  isStopped_ = true;
  ui_.Play->setAlpha(1);
  ui_.Pause->setAlpha(0);
}

void BookScene::dropPageSound() {
  ++soundGeneration_;
  soundLoading_ = false;
  startWhenLoaded_ = false;
  if (!pageSound_) return;
  rt().audio().stop(kNarrationChannel);
  rt().audio().release(pageSound_);
  pageSound_ = 0;
  pageSoundPath_.clear();
}

void BookScene::replacePageSound(const std::string& path, const std::string& fallback) {
  dropPageSound();
  soundLoading_ = true;
  loadPageSound(path, fallback);
}

void BookScene::loadPageSound(const std::string& path, const std::string& fallback) {
  const unsigned long generation = soundGeneration_;
  std::shared_ptr<bool> alive = alive_;
  rt().audio().loadAsync(path, [this, generation, alive, path, fallback](plat::SoundId sound) {
    // A sound for a page or a visit that is gone is not wanted any more.
    if (!*alive || generation != soundGeneration_) {
      if (sound) rt().audio().release(sound);
      return;
    }
    if (!sound && !fallback.empty()) {
      loadPageSound(fallback, {});
      return;
    }
    soundLoading_ = false;
    pageSound_ = sound;
    pageSoundPath_ = sound ? path : std::string();
    if (startWhenLoaded_) {
      startWhenLoaded_ = false;
      beginReading();
    }
  });
}

void BookScene::moveBar(float offset, float iconAlpha) {
  cancelTween(barTween_);
  cancelTween(iconTween_);
  barTween_ = transitionTo(*ui_.ControlGroup, {{plat::Prop::Y, offset}}, kSlideMs);
  iconTween_ = transitionTo(*ui_.IconGroup, {{plat::Prop::Alpha, iconAlpha}}, kSlideMs);
}

void BookScene::moveStrip(float y) {
  const bool moving = stripTween_ && animator().running(stripTween_);
  if (moving && stripTarget_ == y) return;
  if (!moving && ui_.navSlider->y() == y) return;
  cancelTween(stripTween_);
  stripTarget_ = y;
  stripTween_ = transitionTo(*ui_.navSlider, {{plat::Prop::Y, y}}, kSlideMs);
}

void BookScene::moveTag(float y, float alpha) {
  cancelTween(tagTween_);
  tagTween_ = transitionTo(*ui_.BookmarkTag, {{plat::Prop::Y, y}, {plat::Prop::Alpha, alpha}}, kTagMs);
}

void BookScene::tapBookmark() {
  const plat::Image& tag = *ui_.BookmarkTag;
  if (tagTween_ && animator().running(tagTween_)) return;
  if (tag.y() == ui_.tagY1) {
    Appdb.setBookMark(currentPage_);
    if (GTable.saveData) GTable.saveData();
    moveTag(ui_.tagY2, 1);
  } else if (tag.alpha() == 1) {
    Appdb.setBookMark(1);
    if (GTable.saveData) GTable.saveData();
    moveTag(ui_.tagY1, 0);
  }
}

void BookScene::tapPlayPause() {
  if (ui_.Play->alpha() == 1) {
    ui_.Pause->setAlpha(1);
    ui_.Play->setAlpha(0);
    if (!isStopped_)
      resumeReading();
    else
      startReading();
  } else {
    ui_.Play->setAlpha(1);
    ui_.Pause->setAlpha(0);
    pauseReading();
  }
}

void BookScene::playClip() {
  pauseReading();
  std::shared_ptr<bool> alive = alive_;
  playRemoteVideo(clipPath(currentPage_), [this, alive] {
    if (*alive) resumeReading();
  });
}

void BookScene::showText(bool shown) {
  const float a = shown ? 1.0f : 0.0f;
  page_->b_TextBlock->setAlpha(a);
  page_->Textpad->setAlpha(a);
  ui_.Up->setAlpha(a);
  ui_.Down->setAlpha(1 - a);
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
    if (ui_.ControlGroup->y() == 0)
      lowerBar();
    else
      moveBar(0, 1);
  } else if (&target == ui_.HomeButton) {
    if (page_) page_->clearsentence();
    resumeMusic();
    goHome();
  } else if (&target == ui_.Up) {
    if (ui_.Up->alpha() == 1 && page_) showText(false);
  } else if (&target == ui_.Down) {
    if (ui_.Down->alpha() == 1 && page_) showText(true);
  } else if (&target == ui_.Bookmark) {
    tapBookmark();
  } else if (&target == ui_.Stop) {
    // A page still waiting to be read is stopped too, even when the page before it was.
    if (!isStopped_ || startPending()) stopReading();
  } else if (&target == ui_.playpause) {
    tapPlayPause();
  } else if (&target == ui_.Navigation) {
    const float y = ui_.navSlider->y();
    if (y == ui_.navY1)
      moveStrip(ui_.navY2);
    else if (y == ui_.navY2)
      moveStrip(ui_.navY1);
  } else if (&target == ui_.Recording) {
    voice_->openPanel();
  } else if (&target == ui_.MyVoice) {
    voice_->tapMyVoice();
  } else if (page_ && &target == page_->Video) {
    playClip();
  } else {
    for (plat::Group* thumb : ui_.thumbs) {
      if (&target != thumb) continue;
      moveStrip(ui_.navY1);
      openPage(std::stoi(thumb->name()));
      return;
    }
  }
}

bool BookScene::touched(const plat::TouchEvent& e) {
  if (voice_->isPanelOpen()) return true;
  moveStrip(ui_.navY1);
  if (e.phase != plat::Phase::Ended) return true;
  const float leftwards = e.xStart - e.x;
  if (leftwards > kSwipeDistance && currentPage_ < kPageCount)
    openPage(currentPage_ + 1);
  else if (-leftwards > kSwipeDistance && currentPage_ > 1)
    openPage(currentPage_ - 1);
  return true;
}

}  // namespace app::book
