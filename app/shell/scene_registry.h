#pragma once
// Every screen module registers its scene itself, so adding a screen touches no shared file:
//
//   // in app/book/book_scene.cpp
//   namespace { const app::SceneRegistrar<BookScene> registrar("content.page.book"); }
//
// At start-up registerScenes hands every registered scene to the scene manager, each screen it
// makes attached to the run's shell. A name that no module registered is refused by Screen::goTo
// (logged, the screen stays).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/screen.h"
#include "platform/scene/scene_manager.h"

namespace app {

struct Shell;

using SceneFactory = std::function<std::unique_ptr<Screen>()>;

// Adds a scene under its name; a second registration of the same name replaces the first.
bool registerScene(const std::string& name, SceneFactory factory);
// Registers every scene registered so far with the manager, for the run of shell.
void registerScenes(plat::SceneManager& manager, const std::shared_ptr<Shell>& shell);
// Registers one screen with the manager: every screen factory makes is attached to shell before
// the manager creates it (tests add screens of their own this way).
void registerScreen(plat::SceneManager& manager, const std::shared_ptr<Shell>& shell, const std::string& name,
                    SceneFactory factory);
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
