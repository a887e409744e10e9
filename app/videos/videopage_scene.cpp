// content.page.videopage: two videos beside the cookery book.

#include <string_view>

#include "app/videos/video_screen.h"
#include "app/videos/videopage_ui.h"

namespace app::videopage {

namespace {
constexpr const char* kVideoPageScene = "content.page.videopage";
constexpr std::string_view kFolders[] = {"image/video"};
// Initialising this constant is what registers the screen. The paths pair by position with the
// thumbnails createUI returns: cook1.m4v plays from Video_Icon1, cook2.m4v from Video_Icon2.
const bool registered =
    registerVideoScreen({.scene = kVideoPageScene, .keys = Keys::Consumed, .folders = kFolders, .menuEntry = "TV"},
                        createUI, {"Books/Assets/Pebbleby/cook1.m4v", "Books/Assets/Pebbleby/cook2.m4v"});
}  // namespace

}  // namespace app::videopage
