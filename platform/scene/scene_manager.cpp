#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <memory>

#include "platform/display/group.h"
#include "platform/input/input.h"
#include "platform/system/content_arrival.h"
#include "platform/system/heap.h"

namespace plat {

struct SceneManager::Entry {
  std::function<std::unique_ptr<Scene>()> factory;
  std::vector<std::string> folders;
  std::unique_ptr<Scene> scene;
  unsigned long view = 0;  // serial of the view group while it exists
};

SceneManager::SceneManager(Group& stage, Input& input, Animator& animator, std::function<Bounds()> shownArea)
    : stage_(stage), input_(input), animator_(animator), shownArea_(std::move(shownArea)) {
  addDestroyListener(this);
}

SceneManager::~SceneManager() {
  removeDestroyListener(this);
  animator_.cancel(inTween_);
  animator_.cancel(outTween_);
}

void SceneManager::registerScene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory,
                                 std::vector<std::string> folders) {
  auto& e = scenes_[name];
  if (!e) e = std::make_unique<Entry>();
  e->factory = std::move(factory);
  e->folders = std::move(folders);
}

bool SceneManager::hasScene(const std::string& name) const { return scenes_.count(name) != 0; }

SceneManager::Entry* SceneManager::find(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

Group* SceneManager::viewOf(const Entry& e) const {
  return e.view ? static_cast<Group*>(liveObject(e.view)) : nullptr;
}

Scene* SceneManager::current() const {
  Entry* e = find(current_);
  return e ? e->scene.get() : nullptr;
}

Group* SceneManager::currentView() const {
  Entry* e = find(current_);
  return e ? viewOf(*e) : nullptr;
}

bool SceneManager::gotoScene(const std::string& name, Effect effect, std::optional<double> durationMs) {
  Entry* next = find(name);
  if (!next || !next->factory || name == current_) return false;
  const unsigned long asked = ++changesAsked_;
  // Whether the content was there at once (the change then made here, its outcome returned), or
  // arrives after this call has returned (the change then made only if no other was asked since).
  struct Call {
    bool returned = false;
    bool changed = true;
  };
  auto call = std::make_shared<Call>();
  // Content that cannot arrive leaves the screen on view as it is: a tap can try again.
  whenContentArrived(next->folders, [this, name, effect, durationMs, asked, call] {
    if (!call->returned) call->changed = change(name, effect, durationMs);
    else if (asked == changesAsked_) change(name, effect, durationMs);
  });
  call->returned = true;
  return call->changed;
}

bool SceneManager::change(const std::string& name, Effect effect, std::optional<double> durationMs) {
  Entry* next = find(name);
  if (!next || !next->factory) return false;
  if (transitioning_) finishTransition();
  if (name == current_) return false;

  Entry* old = find(current_);
  if (old && old->scene) old->scene->exit();

  Group* view = viewOf(*next);
  if (!view) {
    // Every create gets a fresh scene object, so no visit sees what an earlier one left behind.
    next->scene = next->factory();
    view = stage_.add<Group>();
    next->view = view->serial();
    next->scene->create(*view);
    view = viewOf(*next);  // create may not destroy its own view, but never trust it blindly
    if (!view) return false;
  }
  view->setVisible(true);
  view->toFront();
  // A modal layer (a picker, a question) that is up stays above the screen that comes in.
  if (Group* modal = input_.modalRoot(); modal && modal->parent() == &stage_) modal->toFront();
  leaving_ = old ? current_ : std::string();
  current_ = name;

  double ms = durationMs.value_or(kDefaultDurationMs);
  if (effect == Effect::None || ms <= 0) {
    view->setPosition(0, 0);
    transitioning_ = true;  // finishTransition completes the change the same way in both cases
    finishTransition();
    return true;
  }

  const float dir = effect == Effect::SlideLeft ? 1.0f : -1.0f;  // slide left: the new view comes from the right
  view->setPosition(0, 0);
  const float distance = slideDistance(*view, dir);
  transitioning_ = true;
  input_.setBlocked(true);
  view->setPosition(dir * distance, 0);
  if (Group* oldView = old ? viewOf(*old) : nullptr) {
    oldView->setPosition(0, 0);
    outTween_ = animator_.transitionTo(*oldView, {{Prop::X, -dir * distance}}, ms);
  }
  inTween_ = animator_.transitionTo(*view, {{Prop::X, 0.0f}}, ms, 0, Easing::OutQuad,
                                    [this](const TweenInfo&) { finishTransition(); });
  return true;
}

float SceneManager::slideDistance(const Group& view, float dir) const {
  const Bounds shown = shownArea_();
  const Bounds drawn = view.contentBounds();
  return std::max(shown.width(), dir > 0 ? shown.xMax - drawn.xMin : drawn.xMax - shown.xMin);
}

void SceneManager::finishTransition() {
  if (!transitioning_) return;
  transitioning_ = false;
  animator_.cancel(inTween_);
  animator_.cancel(outTween_);
  inTween_ = outTween_ = 0;
  input_.setBlocked(false);

  Entry* next = find(current_);
  if (Group* view = next ? viewOf(*next) : nullptr) view->setPosition(0, 0);

  Entry* old = leaving_.empty() ? nullptr : find(leaving_);
  leaving_.clear();
  if (old) {
    if (Group* oldView = viewOf(*old)) {
      oldView->setVisible(false);
      oldView->setPosition(0, 0);
      if (purge_) {
        if (old->scene) old->scene->destroy();
        if (Group* still = viewOf(*old)) still->removeSelf();
        old->view = 0;
        // What the screen left behind held goes back to the system now: its blocks lie among live
        // ones, and the heap would keep them resident for as long as the app runs.
        returnFreedMemory();
      }
    }
  }
  if (next && next->scene) next->scene->enter();
}

void SceneManager::removeOtherScenes() {
  if (transitioning_) finishTransition();  // the scene sliding out is one of the others
  for (auto& [name, e] : scenes_) {
    if (name == current_) continue;
    if (viewOf(*e)) {
      if (e->scene) e->scene->destroy();
      if (Group* still = viewOf(*e)) still->removeSelf();
    }
    e->view = 0;
    e->scene.reset();
  }
}

void SceneManager::objectDestroyed(const DisplayObject& obj) {
  // A view destroyed from outside mid-slide would leave its tween (and the unblocking) undone.
  if (!transitioning_) return;
  Entry* next = find(current_);
  if (next && next->view == obj.serial()) {
    next->view = 0;
    finishTransition();
  }
}

}  // namespace plat
