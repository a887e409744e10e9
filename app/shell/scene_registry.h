#pragma once
// Every screen module registers its scene itself, so adding a screen touches no shared file:
//
//   // in app/book/book_scene.cpp
//   namespace { const app::SceneRegistrar<BookScene> registrar("content.page.book"); }
//
// At start-up registerScenes hands every registered scene to the scene manager. A name that
// no module registered is refused by Screen::goTo (logged, the screen stays).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_manager.h"

namespace app {

using SceneFactory = std::function<std::unique_ptr<plat::Scene>()>;

// Adds a scene under its name; a second registration of the same name replaces the first.
bool registerScene(const std::string& name, SceneFactory factory);
// Registers every scene registered so far with the manager.
void registerScenes(plat::SceneManager& manager);
// Names registered so far, sorted.
std::vector<std::string> registeredSceneNames();

// A namespace-scope instance registers T at static init; the manager default-constructs a fresh
// T for every visit that builds a view (every visit, since the app purges left screens).
template <class T>
struct SceneRegistrar {
  explicit SceneRegistrar(const char* name) {
    registerScene(name, [] { return std::make_unique<T>(); });
  }
};

}  // namespace app
