#pragma once
// Named scenes with create / enter / exit / destroy notifications and slide transitions.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/system/json_store.h"
#include "platform/time/animator.h"

namespace plat {

class Group;
class Input;

// One screen. The manager owns the view and makes a fresh scene object for every create, kept
// until the next create of the same name (or removeOtherScenes); the scene keeps its own state
// from create to destroy.
class Scene {
 public:
  virtual ~Scene() = default;
  // Before the entry transition: build the layout into view.
  virtual void create(Group& view) {}
  // After the entry transition has ended: attach handlers, start timers.
  virtual void enter() {}
  // When a move away begins: cancel timers and animations, release sounds, remove handlers.
  virtual void exit() {}
  // After the exit transition: the view is about to be destroyed.
  virtual void destroy() {}
  // What the scene holds that its display tree does not show, for the dump; null for nothing.
  virtual Json dumpState() const { return nullptr; }
};

enum class Effect { None, SlideLeft, SlideRight };

// Order on every change: old exit, new create (when it has no view), transition (input blocked),
// old view hidden (and with purge: old destroy, its view destroyed), new enter. The input's modal
// layer, while one is up on the stage, stays drawn above the views.
// A gotoScene while a transition runs first finishes that transition at once (its scene is
// entered, so every scene still sees create, enter, exit, destroy in order), then starts the new one.
class SceneManager : public DestroyListener {
 public:
  static constexpr double kDefaultDurationMs = 400;

  // shownArea says, at each change, what the window shows of content coordinates: a slide moves
  // the views the width it shows, or further where the new view reaches beyond its content area,
  // so that the new view starts wholly off screen.
  SceneManager(Group& stage, Input& input, Animator& animator, std::function<Bounds()> shownArea);
  ~SceneManager() override;

  // folders: the content folders the scene shows, which must have arrived before it is made.
  void registerScene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory,
                     std::vector<std::string> folders = {});
  bool hasScene(const std::string& name) const;
  // Goes to a registered scene; unknown names, and the scene already shown, are refused (false).
  // A scene whose folders are still arriving is gone to when they have (unless another change
  // was asked for meanwhile).
  bool gotoScene(const std::string& name, Effect effect, std::optional<double> durationMs = std::nullopt);
  // After every change the screen left behind is destroyed once its exit transition is over.
  void setPurgeOnSceneChange(bool on) { purge_ = on; }
  // Destroys every scene but the current one: views and scene objects alike (a running
  // transition is finished first).
  void removeOtherScenes();

  const std::string& currentName() const { return current_; }
  Scene* current() const;
  Group* currentView() const;
  bool inTransition() const { return transitioning_; }

  void objectDestroyed(const DisplayObject& obj) override;

 private:
  struct Entry;
  Entry* find(const std::string& name) const;
  bool change(const std::string& name, Effect effect, std::optional<double> durationMs);
  Group* viewOf(const Entry& e) const;
  void finishTransition();
  // How far a view coming in from the right (dir 1) or the left (dir -1) starts, at rest at 0.
  float slideDistance(const Group& view, float dir) const;
  Group& stage_;
  Input& input_;
  Animator& animator_;
  std::function<Bounds()> shownArea_;
  std::map<std::string, std::unique_ptr<Entry>> scenes_;
  std::string current_;
  std::string leaving_;  // the scene sliding out during a transition
  unsigned long changesAsked_ = 0;  // a change waiting for its content goes ahead only if it is the last asked
  bool purge_ = false;
  bool transitioning_ = false;
  TweenId inTween_ = 0, outTween_ = 0;
};

}  // namespace plat
