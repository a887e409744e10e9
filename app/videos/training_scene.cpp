// content.page.training: four training videos on a 2 x 2 grid of thumbnails.

#include <string_view>

#include "app/videos/training_ui.h"
#include "app/videos/video_screen.h"

namespace app::training {

namespace {
constexpr const char* kTrainingScene = "content.page.training";
constexpr std::string_view kFolders[] = {"image/training"};
const bool registered = registerVideoScreen(
    {.scene = kTrainingScene, .keys = Keys::Consumed, .folders = kFolders, .menuEntry = "training_video_icon"},
    createUI,
    {"Books/Assets/Pebbleby/hero1.m4v", "Books/Assets/Pebbleby/hero2.m4v", "Books/Assets/Pebbleby/hero3.m4v",
     "Books/Assets/Pebbleby/hero4.m4v"});
}  // namespace

}  // namespace app::training
