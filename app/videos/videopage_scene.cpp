#include "app/videos/videopage_scene.h"

#include "app/shell/scene_registry.h"

namespace app::videopage {

void VideopageScene::onCreate(plat::Group& view) {
  ui_ = createUI(view);
  useVideos({{ui_.Video_Icon1, "Books/Assets/Pebbleby/cook1.m4v"}, {ui_.Video_Icon2, "Books/Assets/Pebbleby/cook2.m4v"}},
            ui_.controls);
}

void VideopageScene::onDestroy() {
  VideoScreen::onDestroy();
  ui_ = {};
}

namespace {
const SceneRegistrar<VideopageScene> registrar(kSceneName);
}  // namespace

}  // namespace app::videopage
