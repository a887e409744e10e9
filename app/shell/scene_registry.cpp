#include "app/shell/scene_registry.h"

#include <map>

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

void registerScenes(plat::SceneManager& manager) {
  for (const auto& [name, factory] : registry()) manager.registerScene(name, factory);
}

std::vector<std::string> registeredSceneNames() {
  std::vector<std::string> names;
  for (const auto& entry : registry()) names.push_back(entry.first);
  return names;
}

}  // namespace app
