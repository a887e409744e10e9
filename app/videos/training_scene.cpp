// content.page.training: four training videos on a 2 x 2 grid of thumbnails.

#include <memory>
#include <string_view>

#include "app/shell/scene_registry.h"
#include "app/videos/training_ui.h"
#include "app/videos/video_screen.h"

namespace app::training {

namespace {
constexpr const char* kTrainingScene = "content.page.training";
constexpr std::string_view kFolders[] = {"image/training"};
const bool registered = registerScreen(
    {.scene = kTrainingScene, .keys = Keys::Consumed, .folders = kFolders, .menuEntry = "training_video_icon"}, [] {
      return std::make_unique<VideoScreen>(
          kTrainingScene, createUI,
          std::vector<std::string_view>{"Books/Assets/Pebbleby/hero1.m4v", "Books/Assets/Pebbleby/hero2.m4v",
                                        "Books/Assets/Pebbleby/hero3.m4v", "Books/Assets/Pebbleby/hero4.m4v"});
    });
}  // namespace

}  // namespace app::training
