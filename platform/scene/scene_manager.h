#pragma once
// Named scenes with create / enter / exit / destroy notifications and slide transitions.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class Group;
class Input;
class Animator;

// One screen. The manager owns the view; the scene keeps its own state between calls.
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
};

enum class Effect { None, SlideLeft, SlideRight };

class SceneManager {
 public:
  static constexpr double kDefaultDurationMs = 400;

  SceneManager(Group& stage, Input& input, Animator& animator);
  ~SceneManager();

  void registerScene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory);
  bool hasScene(const std::string& name) const;
  // Goes to a registered scene; unknown names are refused (returns false).
  bool gotoScene(const std::string& name, Effect effect, std::optional<double> durationMs = std::nullopt);
  // After every change the screen left behind is destroyed once its exit transition is over.
  void setPurgeOnSceneChange(bool on) { purge_ = on; }
  // Destroys every scene but the current one: views and scene objects alike.
  void removeOtherScenes();

  const std::string& currentName() const { return current_; }
  Scene* current() const;
  Group* currentView() const;
  bool inTransition() const { return transitioning_; }

 private:
  struct Entry;
  Group& stage_;
  Input& input_;
  Animator& animator_;
  std::map<std::string, std::unique_ptr<Entry>> scenes_;
  std::string current_;
  bool purge_ = false;
  bool transitioning_ = false;
};

}  // namespace plat
