#pragma once
// How to write a screen
// ---------------------
// A screen is two parts: a layout (xxx_ui.{h,cpp}) whose createUI builds display objects into a
// group and returns a struct of non-owning pointers to its named fields (no state, no handlers,
// no sounds), and a scene (xxx_scene.{h,cpp}) derived from app::Screen that owns everything else.
//
//   class PuzzleScene : public app::LayoutScreen<PuzzleUI> {  // ui_: the layout of the visit
//    public:
//     PuzzleScene() : LayoutScreen("content.page.puzzle") {}
//    private:
//     void onCreate(plat::Group& view) override {          // before the entry transition
//       ui_ = createUI(view, contentArea(), Appdb(), clock());  // a fresh layout on every visit
//       useCommonControls(ui_.controls);                  // home: slide-right to the menu; mute toggle
//       listenTaps({ui_.backButton, ui_.tray});            // the one tap handler serves these
//       snap_ = loadSound("content/audio/snap.mp3");       // released on exit
//     }
//     void onEnter() override { after(500, [this] { ... }); }  // after the entry transition
//     void tapped(plat::DisplayObject& target) override {  // only between enter and exit
//       if (&target == ui_.backButton) goTo("content.page.sliderpuzzle", plat::Effect::SlideRight);
//     }
//   };                                                     // ui_ is emptied when the view is destroyed
//   namespace { const app::SceneRegistrar<PuzzleScene> registrar({.scene = "content.page.puzzle", ...}); }
//
// Start every timer, tween, transition, sound, touch handler and screen-wide touch listener
// through the helpers below, never on the runtime's services directly: on exit the base cancels
// the timers and animations still pending, stops the channels the screen played on and
// releases its sounds (those still loading too), and removes its handlers, so nothing outlives
// the visit. Taps and touches reach the screen only between enter and exit. The hardware keys
// follow the screen's row (scene_registry.h): on the book, training and video page screens every
// key is consumed while entered; elsewhere no key is taken, and a back key asks before the app
// ends (leave_question.h). Channel 10 (the tune) belongs to the run's Music (music()), not to any
// screen. What the run shares (GTable, Appdb, pageStash, the tune) and the runtime's services are
// reached through the accessors below, never as globals.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/common_controls.h"
#include "app/shell/config.h"
#include "app/shell/globals.h"
#include "platform/audio/audio.h"
#include "platform/display/display_object.h"
#include "platform/input/events.h"
#include "platform/scene/scene_manager.h"
#include "platform/system/system.h"
#include "platform/time/animator.h"
#include "platform/time/timers.h"

namespace plat {
class Camera;
class Runtime;
class Clock;
class Input;
class PhotoLibrary;
class Recorder;
}  // namespace plat

namespace app {

class Music;
struct Shell;

// The hub: where the app starts and every home button leads.
inline constexpr const char* kMenuScene = "content.page.menu";

// What a late callback does unless told otherwise: nothing.
struct IgnoreLate {
  template <class... A>
  void operator()(A&&...) const {}
};

class Screen : public plat::Scene, private plat::DestroyListener {
 public:
  explicit Screen(std::string sceneName);
  ~Screen() override;

  void create(plat::Group& view) final;
  void enter() final;
  void exit() final;
  void destroy() final;

  // Start-up attaches every screen to its run's shell before the scene manager creates it.
  void attach(std::shared_ptr<Shell> shell) { shell_ = std::move(shell); }

  const std::string& sceneName() const { return name_; }
  // True between enter and exit: the only time the screen answers input.
  bool entered() const { return entered_; }
  // The group the scene manager gave this visit; nullptr outside create..destroy.
  plat::Group* view() const { return view_; }

 protected:
  // Build the layout into view and do the screen's own setup.
  virtual void onCreate(plat::Group& view) = 0;
  // Start what runs from the moment the entry transition has ended.
  virtual void onEnter() {}
  // Screen-specific clean-up when a move away begins (the base's clean-up follows it).
  virtual void onExit() {}
  // Forget what else points into the view: its objects are about to be destroyed (a
  // LayoutScreen's layout is emptied right after).
  virtual void onDestroy() {}
  // The one tap handler: target is one of the objects given to listenTaps.
  virtual void tapped(plat::DisplayObject& target) {}

  // Sends taps on these objects to tapped(); every such tap is reported as handled.
  void listenTaps(std::initializer_list<plat::DisplayObject*> controls);
  // The usual home button (slide-right to the menu) and mute toggle of controls, those the
  // layout built, handled before tapped(); controls must last the visit.
  void useCommonControls(CommonControls& controls);
  // A touch handler on obj, active between enter and exit.
  void listenTouch(plat::DisplayObject& obj, plat::TouchHandler handler);
  // A screen-wide touch listener (after the objects under the finger), active between enter and exit.
  void listenTouchesAnywhere(std::function<bool(const plat::TouchEvent&)> handler);

  plat::TimerId after(double delayMs, std::function<void()> f);
  void cancelTimer(plat::TimerId id);
  // The shared tween service (GTable.tween), tracked.
  plat::TweenId tween(plat::DisplayObject& target, plat::TweenSpec spec);
  plat::TweenId transitionTo(plat::DisplayObject& target, std::vector<std::pair<plat::Prop, float>> to,
                             double durationMs, double delayMs = 0, plat::Easing easing = plat::Easing::OutQuad,
                             std::function<void(const plat::TweenInfo&)> onComplete = {});
  void cancelTween(plat::TweenId id);

  // Sounds loaded for this visit; released (and their channels stopped) on exit. A sound that
  // does not load is 0, and why is said on stderr.
  plat::SoundId loadSound(const std::string& path);
  void releaseSound(plat::SoundId sound);
  // Loads path off the event thread; landed runs on the event thread with the sound, which is then
  // the visit's as loadSound's are, or with why it did not load (for the caller to fall back on
  // another or to say). A load cancelled before it lands, or landing after the visit, is released
  // unseen and landed never runs.
  using SoundLoad = unsigned long;
  SoundLoad loadSoundAsync(const std::string& path, std::function<void(const plat::Result<plat::SoundId>&)> landed);
  // The line on stderr for a sound that did not load.
  static void sayNotLoaded(const std::string& path, const plat::Failure& why);
  void cancelSoundLoad(SoundLoad load);
  // Plays on a channel the screen owns for the visit (never 10); stopped on exit.
  bool play(int channel, plat::SoundId sound, int loops = 0, std::function<void(bool)> onComplete = {});
  // The part [fromMs, untilMs) of sound, once, likewise.
  bool playPart(int channel, plat::SoundId sound, double fromMs, double untilMs, std::function<void(bool)> onComplete = {});

  // Wraps a callback that may arrive after this visit ended (at exit) or after the screen object
  // is gone: f runs only while the visit lasts, late (given the same arguments) otherwise.
  template <class F, class Late = IgnoreLate>
  auto whileVisiting(F f, Late late = {}) const {
    return [visit = std::weak_ptr<const int>(visit_), f = std::move(f), late = std::move(late)](auto&&... args) mutable {
      if (visit.expired())
        late(std::forward<decltype(args)>(args)...);
      else
        f(std::forward<decltype(args)>(args)...);
    };
  }
  // What the run shares, for as long as it lasts.
  GlobalTable& GTable() const;
  AppRecord& Appdb() const;
  std::map<std::string, plat::TweenId>& pageStash() const;
  Music& music() const;  // the tune on channel 10
  // The content area the run lays its screens out on.
  ContentArea contentArea() const;

  // The platform's other services, for what the tracked helpers above do not cover.
  plat::Animator& animator() const;  // the shared tween service (GTable.tween)
  plat::Audio& audio() const;        // channels this screen plays on
  plat::Input& input() const;        // focus and multitouch
  plat::Camera& camera() const;
  plat::PhotoLibrary& photos() const;
  plat::Recorder& systemRecorder() const;
  const plat::Clock& clock() const;
  const plat::Folders& folders() const;
  const plat::DeviceInfo& device() const;
  // Thread-safe: runs f on the event thread.
  void post(std::function<void()> f) const;
  // Destroys every other screen's view and scene object.
  void removeOtherScenes() const;
  // save_to_library.h's saveToLibrary on this run's screen and photo library; an answer that
  // comes after this visit ended is dropped.
  void saveToLibrary(const plat::Bounds& contentRect, std::initializer_list<plat::DisplayObject*> hiddenDuringCapture,
                     std::function<void(bool stored)> answered) const;
  // remote_video.h's playRemoteVideo on this run's video player.
  void playRemoteVideo(std::string_view path, std::function<void()> onDone) const;

  // Goes to a scene; a scene no module registered is logged to stderr and the screen stays.
  bool goTo(const std::string& scene, plat::Effect effect);
  // Back to the menu with the slide-right transition.
  void goHome() { goTo(kMenuScene, plat::Effect::SlideRight); }

 private:
  struct TouchEntry {
    plat::DisplayObject* obj;
    plat::TouchHandler handler;
  };
  // LayoutScreen empties its layout here, once onDestroy has run.
  virtual void dropLayout() {}
  void objectDestroyed(const plat::DisplayObject& obj) override;
  plat::Runtime& rt() const;
  void attachTap(plat::DisplayObject* obj);
  void routeTap(plat::DisplayObject& target);
  // Takes channel for the visit (stopped on exit); false for the music's.
  bool ownChannel(int channel);
  void releaseEverything();

  std::string name_;
  std::shared_ptr<Shell> shell_;
  plat::Group* view_ = nullptr;
  std::shared_ptr<const int> visit_;  // alive from create until exit; whileVisiting watches it
  bool entered_ = false;
  std::vector<plat::DisplayObject*> taps_;
  std::vector<TouchEntry> touches_;
  std::vector<std::function<bool(const plat::TouchEvent&)>> pendingListeners_;
  std::vector<int> listeners_;
  int keyListener_ = 0;
  plat::DisplayObject* home_ = nullptr;
  MuteToggle* toggle_ = nullptr;
  std::vector<plat::TimerId> timers_;
  std::vector<plat::TweenId> tweens_;
  std::vector<plat::SoundId> sounds_;
  std::vector<SoundLoad> loads_;  // on their way, still wanted
  SoundLoad lastLoad_ = 0;
  std::vector<int> channels_;
};

// A screen whose layout struct UI (a Layout) is built on every create into ui_: a purged screen
// drops its layout with its view, so no scene forgets its fields by hand.
template <class UI>
class LayoutScreen : public Screen {
 public:
  using Screen::Screen;
  // The layout of the current visit (empty outside create..destroy).
  const UI& ui() const { return ui_; }

 protected:
  UI ui_;

 private:
  void dropLayout() final { ui_ = {}; }
};

}  // namespace app
