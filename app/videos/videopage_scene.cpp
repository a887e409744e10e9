// content.page.videopage: two videos beside the cookery book.

#include <memory>

#include "app/shell/scene_registry.h"
#include "app/videos/video_screen.h"
#include "app/videos/videopage_ui.h"

namespace app::videopage {

namespace {
const bool registered = registerScene(kSceneName, [] {
  return std::make_unique<VideoScreen>(
      kSceneName, createUI,
      std::vector<std::string_view>{"Books/Assets/Pebbleby/cook1.m4v", "Books/Assets/Pebbleby/cook2.m4v"});
});
}  // namespace

}  // namespace app::videopage
