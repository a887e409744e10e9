/*
 * Keeps the program's one list of screens and connects its rows to the scene manager. Rows are
 * added by registerScreen, and registerScenes passes on only those present when it runs, so
 * registration has to come first. rowOf and screenRows return pointers into the list, which a
 * later registration may invalidate when the vector grows.
 */
#include "app/shell/scene_registry.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace app {

namespace {
struct Registered {
  ScreenRow row;
  SceneFactory factory;
};

// Built on first use: registrars run during static initialisation, in no fixed order.
std::vector<Registered>& registry() {
  static std::vector<Registered> screens;
  return screens;
}
}  // namespace

bool registerScreen(const ScreenRow& row, SceneFactory factory) {
  registry().push_back({row, std::move(factory)});
  return true;
}

void registerScene(plat::SceneManager& manager, const std::shared_ptr<Shell>& shell, const std::string& name,
                   SceneFactory factory) {
  std::vector<std::string> folders;
  // A name without a row is still registered, with no folders to fetch.
  if (const ScreenRow* row = rowOf(name)) folders.assign(row->folders.begin(), row->folders.end());
  manager.registerScene(
      name,
      [shell, factory = std::move(factory)]() -> std::unique_ptr<plat::Scene> {
        // Attaching comes before the screen is handed over because Screen::create throws without a
        // shell. The captured shared pointer keeps the shell alive as long as this factory exists.
        std::unique_ptr<Screen> screen = factory();
        screen->attach(shell);
        return screen;
      },
      std::move(folders));
}

void registerScenes(plat::SceneManager& manager, const std::shared_ptr<Shell>& shell) {
  for (const Registered& r : registry()) registerScene(manager, shell, r.row.scene, r.factory);
}

std::vector<const ScreenRow*> screenRows() {
  std::vector<const ScreenRow*> rows;
  for (const Registered& r : registry()) rows.push_back(&r.row);
  // Registration order can differ between builds, so sorting by name gives callers a stable order.
  std::sort(rows.begin(), rows.end(),
            [](const ScreenRow* a, const ScreenRow* b) { return std::string_view(a->scene) < b->scene; });
  return rows;
}

const ScreenRow* rowOf(std::string_view scene) {
  for (const Registered& r : registry())
    if (r.row.scene == scene) return &r.row;
  return nullptr;
}

}  // namespace app
