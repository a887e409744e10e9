#include "app/shell/scene_registry.h"

#include <map>

#include "app/shell/screen_table.h"

namespace app {

namespace {
// Built on first use: registrars run during static initialisation, in no fixed order.
std::map<std::string, SceneFactory>& registry() {
  static std::map<std::string, SceneFactory> scenes;
  return scenes;
}
}  // namespace

bool registerScene(const std::string& name, SceneFactory factory) {
  registry()[name] = std::move(factory);
  return true;
}

void registerScreen(plat::SceneManager& manager, const std::shared_ptr<Shell>& shell, const std::string& name,
                    SceneFactory factory) {
  std::vector<std::string> folders;
  if (const ScreenControls* row = controlsOf(name))
    for (std::string_view f : row->folders) folders.emplace_back(f);
  manager.registerScene(
      name,
      [shell, factory = std::move(factory)]() -> std::unique_ptr<plat::Scene> {
        std::unique_ptr<Screen> screen = factory();
        screen->attach(shell);
        return screen;
      },
      std::move(folders));
}

void registerScenes(plat::SceneManager& manager, const std::shared_ptr<Shell>& shell) {
  for (const auto& [name, factory] : registry()) registerScreen(manager, shell, name, factory);
}

std::vector<std::string> registeredSceneNames() {
  std::vector<std::string> names;
  for (const auto& entry : registry()) names.push_back(entry.first);
  return names;
}

}  // namespace app
