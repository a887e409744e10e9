#include "app/videos/training_scene.h"

#include "app/shell/scene_registry.h"

namespace app::training {

void TrainingScene::onCreate(plat::Group& view) {
  ui_ = createUI(view);
  useVideos({{ui_.video1, "Books/Assets/Pebbleby/hero1.m4v"},
             {ui_.video2, "Books/Assets/Pebbleby/hero2.m4v"},
             {ui_.video3, "Books/Assets/Pebbleby/hero3.m4v"},
             {ui_.video4, "Books/Assets/Pebbleby/hero4.m4v"}},
            ui_.controls);
}

void TrainingScene::onDestroy() {
  VideoScreen::onDestroy();
  ui_ = {};
}

namespace {
const SceneRegistrar<TrainingScene> registrar(kSceneName);
}  // namespace

}  // namespace app::training
