/*
 * Ties what a screen acquires to one visit: handlers, timers, tweens, sounds and channels are
 * noted in lists as they are requested and given back together by releaseEverything. create opens
 * the visit, enter attaches the handlers gathered so far, and exit or destroy ends it. Two marks
 * guard late calls: entered_ gates taps and touches, and visit_ stands for the visit that
 * asynchronous completions belong to. The remaining methods reach the run's services through the
 * attached shell, so a screen must be attached before create.
 */
#include "app/shell/screen.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app/shell/music.h"
#include "app/shell/save_to_library.h"
#include "app/shell/scene_registry.h"
#include "app/shell/shell.h"
#include "app/videos/remote_video.h"
#include "platform/input/input.h"
#include "platform/media/photos/photo_library.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"

namespace app {

namespace {
template <class T, class Pred>
void prune(std::vector<T>& v, Pred stale) {
  v.erase(std::remove_if(v.begin(), v.end(), stale), v.end());
}
}  // namespace

// Listening for destroyed display objects keeps the raw pointers in the lists valid; the
// destructor unregisters so that no notice reaches a dead screen.
Screen::Screen(std::string sceneName) : name_(std::move(sceneName)) { plat::addDestroyListener(this); }

Screen::~Screen() { plat::removeDestroyListener(this); }

void Screen::create(plat::Group& view) {
  // Tested first because releaseEverything already goes through the shell.
  if (!shell_) throw std::logic_error("screen " + name_ + " was not attached to a run (app::registerScene)");
  releaseEverything();
  view_ = &view;
  // Each visit gets a new object; its lifetime carries the meaning, not the number in it.
  visit_ = std::make_shared<const int>(0);
  onCreate(view);
}

void Screen::enter() {
  // Set before onEnter, so handlers a screen requests there are attached at once instead of
  // waiting for an entry that has already happened.
  entered_ = true;
  for (plat::DisplayObject* obj : taps_) attachTap(obj);
  for (TouchEntry& t : touches_) t.obj->onTouch(t.handler);
  for (auto& f : pendingListeners_) listeners_.push_back(rt().input().addTouchListener(std::move(f)));
  pendingListeners_.clear();
  const ScreenRow* row = rowOf(name_);
  if (row && row->keys == Keys::Consumed)
    keyListener_ = rt().input().addKeyListener([](const plat::KeyEvent&) { return true; });
  onEnter();
}

void Screen::exit() {
  entered_ = false;
  // Completions reach the event thread only after this returns: the visit ends before anything stops.
  visit_.reset();
  // Runs before the release, so the screen's own hook still finds its sounds and timers in place.
  onExit();
  releaseEverything();
}

void Screen::destroy() {
  visit_.reset();
  onDestroy();
  dropLayout();
  releaseEverything();
  view_ = nullptr;
}

// Each list is emptied after use and a zero keyListener_ means none, so running this again, as
// destroy does after exit, changes nothing.
void Screen::releaseEverything() {
  entered_ = false;
  for (plat::DisplayObject* obj : taps_) obj->onTap({});
  for (TouchEntry& t : touches_) t.obj->onTouch({});
  taps_.clear();
  touches_.clear();
  pendingListeners_.clear();
  for (int id : listeners_) rt().input().removeTouchListener(id);
  listeners_.clear();
  if (keyListener_) rt().input().removeKeyListener(keyListener_);
  keyListener_ = 0;
  home_ = nullptr;
  toggle_ = nullptr;
  for (plat::TimerId id : timers_) rt().timers().cancel(id);
  timers_.clear();
  for (plat::TweenId id : tweens_) animator().cancel(id);
  tweens_.clear();
  // Channels stop before the sounds are released, so no sound is given back while one of this
  // screen's channels still plays it.
  for (int channel : channels_) rt().audio().stop(channel);
  channels_.clear();
  for (plat::SoundId s : sounds_) rt().audio().release(s);
  sounds_.clear();
  // Forgetting the numbers is enough: a sound that lands later finds no entry and is released by
  // loadSoundAsync.
  loads_.clear();
}

// Drops every pointer to the dying object, so that releaseEverything does not call into it later.
// The toggle is matched by its group, the part that takes the taps.
void Screen::objectDestroyed(const plat::DisplayObject& obj) {
  prune(taps_, [&](plat::DisplayObject* o) { return o == &obj; });
  prune(touches_, [&](const TouchEntry& t) { return t.obj == &obj; });
  if (home_ == &obj) home_ = nullptr;
  if (toggle_ && toggle_->group == &obj) toggle_ = nullptr;
}

void Screen::attachTap(plat::DisplayObject* obj) {
  obj->onTap([this, obj](const plat::TapEvent&) {
    // Tested at each tap, not when attaching, so a tap that arrives after exit has begun does
    // nothing.
    if (entered_) routeTap(*obj);
    return true;
  });
}

// The common controls are handled first, so tapped never receives the home button or the sound
// toggle.
void Screen::routeTap(plat::DisplayObject& target) {
  if (&target == home_) {
    goHome();
  } else if (toggle_ && &target == toggle_->group) {
    music().muteToggle();
  } else {
    tapped(target);
  }
}

void Screen::listenTaps(std::initializer_list<plat::DisplayObject*> controls) {
  for (plat::DisplayObject* obj : controls) {
    // Null entries are allowed because useCommonControls passes one for an absent control. An
    // object already listed is skipped, which keeps one entry per object.
    if (!obj || std::find(taps_.begin(), taps_.end(), obj) != taps_.end()) continue;
    taps_.push_back(obj);
    if (entered_) attachTap(obj);
  }
}

void Screen::useCommonControls(CommonControls& controls) {
  home_ = controls.HomeButton;
  // Points into the caller's controls, which must therefore stay in place while the toggle is in
  // use.
  toggle_ = controls.AudioIcon.group ? &controls.AudioIcon : nullptr;
  // The toggle opens showing the current state and follows every change from here on.
  if (toggle_) music().followVolume(*toggle_->audio_on);
  listenTaps({home_, toggle_ ? toggle_->group : nullptr});
}

void Screen::listenTouch(plat::DisplayObject& obj, plat::TouchHandler handler) {
  // The guard answers true without calling the handler once the screen is no longer entered.
  plat::TouchHandler guarded = [this, h = std::move(handler)](const plat::TouchEvent& e) {
    return entered_ ? h(e) : true;
  };
  touches_.push_back({&obj, guarded});
  if (entered_) obj.onTouch(std::move(guarded));
}

void Screen::listenTouchesAnywhere(std::function<bool(const plat::TouchEvent&)> handler) {
  // Before entry the handler only waits in pendingListeners_; enter registers it, and a visit that
  // ends first discards it.
  if (entered_)
    listeners_.push_back(rt().input().addTouchListener(std::move(handler)));
  else
    pendingListeners_.push_back(std::move(handler));
}

plat::TimerId Screen::after(double delayMs, std::function<void()> f) {
  // Drops the timers that are no longer pending, so the list does not grow through a long visit;
  // tweens are thinned the same way.
  prune(timers_, [this](plat::TimerId id) { return !rt().timers().pending(id); });
  plat::TimerId id = rt().timers().after(delayMs, std::move(f));
  timers_.push_back(id);
  return id;
}

void Screen::cancelTimer(plat::TimerId id) { rt().timers().cancel(id); }

plat::TweenId Screen::tween(plat::DisplayObject& target, plat::TweenSpec spec) {
  prune(tweens_, [this](plat::TweenId id) { return !animator().running(id); });
  plat::TweenId id = animator().tween(target, std::move(spec));
  tweens_.push_back(id);
  return id;
}

plat::TweenId Screen::transitionTo(plat::DisplayObject& target, std::vector<std::pair<plat::Prop, float>> to,
                                   double durationMs, double delayMs, plat::Easing easing,
                                   std::function<void(const plat::TweenInfo&)> onComplete) {
  prune(tweens_, [this](plat::TweenId id) { return !animator().running(id); });
  plat::TweenId id = animator().transitionTo(target, std::move(to), durationMs, delayMs, easing, std::move(onComplete));
  tweens_.push_back(id);
  return id;
}

void Screen::cancelTween(plat::TweenId id) { animator().cancel(id); }

plat::SoundId Screen::loadSound(const std::string& path) {
  const plat::Result<plat::SoundId> s = rt().audio().load(path);
  if (!s) {
    sayNotLoaded(path, s.failure());
    return 0;
  }
  sounds_.push_back(*s);
  return *s;
}

void Screen::sayNotLoaded(const std::string& path, const plat::Failure& why) {
  std::fprintf(stderr, "pebblelite: the sound %s could not be loaded (%s)\n", path.c_str(), why.reason.c_str());
}

// Releases only sounds this screen holds, so a second call for the same sound, or one with the 0
// of a failed load, does nothing.
void Screen::releaseSound(plat::SoundId sound) {
  auto it = std::find(sounds_.begin(), sounds_.end(), sound);
  if (it == sounds_.end()) return;
  sounds_.erase(it);
  rt().audio().release(sound);
}

// A load has three ends. If it is still wanted, landed gets the result; if it was cancelled, or
// the visit is over, the sound goes straight back to the audio. For example, when load 7 is
// cancelled before it lands, 7 is missing from loads_, so its sound is released and landed is not
// called.
Screen::SoundLoad Screen::loadSoundAsync(const std::string& path,
                                         std::function<void(const plat::Result<plat::SoundId>&)> landed) {
  const SoundLoad load = ++lastLoad_;
  loads_.push_back(load);
  plat::Audio& out = rt().audio();
  // Past the visit the screen itself may be gone: only the audio is left to give the sound back to.
  const auto unseen = [&out](const plat::Result<plat::SoundId>& sound) {
    if (sound) out.release(*sound);
  };
  out.loadAsync(path, whileVisiting(
                          [this, load, landed = std::move(landed), unseen](const plat::Result<plat::SoundId>& sound) {
                            const auto wanted = std::find(loads_.begin(), loads_.end(), load);
                            if (wanted == loads_.end()) return unseen(sound);
                            loads_.erase(wanted);
                            // Noted before landed runs, so the callback may already play or
                            // release the sound, and the end of the visit gives it back otherwise.
                            if (sound) sounds_.push_back(*sound);
                            landed(sound);
                          },
                          unseen));
  return load;
}

// Does not stop the decoding; it only makes the result unwanted when it lands.
void Screen::cancelSoundLoad(SoundLoad load) { std::erase(loads_, load); }

bool Screen::play(int channel, plat::SoundId sound, int loops, std::function<void(bool)> onComplete) {
  if (!ownChannel(channel)) return false;
  return rt().audio().play(channel, sound, loops, std::move(onComplete)).ok();
}

bool Screen::playPart(int channel, plat::SoundId sound, double fromMs, double untilMs,
                      std::function<void(bool)> onComplete) {
  if (!ownChannel(channel)) return false;
  return rt().audio().playPart(channel, sound, fromMs, untilMs, std::move(onComplete)).ok();
}

// Notes a channel once so that the visit's end stops it. Channel 10 is refused, because noting it
// would silence the tune whenever a screen is left.
bool Screen::ownChannel(int channel) {
  if (channel == kMusicChannel) return false;
  if (std::find(channels_.begin(), channels_.end(), channel) == channels_.end()) channels_.push_back(channel);
  return true;
}

plat::Runtime& Screen::rt() const { return shell_->runtime; }
GlobalTable& Screen::GTable() const { return shell_->GTable; }
AppRecord& Screen::Appdb() const { return shell_->Appdb; }
std::map<std::string, plat::TweenId>& Screen::pageStash() const { return shell_->pageStash; }
Music& Screen::music() const { return shell_->music; }
ContentArea Screen::contentArea() const { return app::contentArea(rt().config().viewport, rt().renderer().viewport()); }

// An animator set in the global table takes precedence over the runtime's; the choice is made
// afresh on each call.
plat::Animator& Screen::animator() const { return GTable().tween ? *GTable().tween : rt().animator(); }
plat::Audio& Screen::audio() const { return rt().audio(); }
plat::Input& Screen::input() const { return rt().input(); }
plat::Camera& Screen::camera() const { return rt().camera(); }
plat::PhotoLibrary& Screen::photos() const { return rt().photos(); }
plat::Recorder& Screen::systemRecorder() const { return rt().recorder(); }
const plat::Clock& Screen::clock() const { return rt().clock(); }
const plat::Folders& Screen::folders() const { return rt().folders(); }
const plat::DeviceInfo& Screen::device() const { return rt().device(); }
void Screen::post(std::function<void()> f) const { rt().post(std::move(f)); }
void Screen::removeOtherScenes() const { rt().scenes().removeOtherScenes(); }

void Screen::saveToLibrary(const plat::Bounds& contentRect,
                           std::initializer_list<plat::DisplayObject*> hiddenDuringCapture,
                           std::function<void(bool stored)> answered) const {
  // The answer may come long after the tap, when a share sheet closes, so it is bound to the
  // visit.
  app::saveToLibrary(rt(), contentRect, hiddenDuringCapture, whileVisiting(std::move(answered)));
}

void Screen::playRemoteVideo(std::string_view path, std::function<void()> onDone) const {
  app::playRemoteVideo(rt(), path, std::move(onDone));
}

bool Screen::goTo(const std::string& scene, plat::Effect effect) {
  // Asked beforehand so that an unknown name leaves the current screen untouched; for a known one
  // the result is the manager's own.
  if (!rt().scenes().hasScene(scene)) {
    std::fprintf(stderr, "no screen registers %s; staying on %s\n", scene.c_str(), name_.c_str());
    return false;
  }
  return rt().scenes().gotoScene(scene, effect);
}

}  // namespace app
