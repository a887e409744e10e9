#include "app/shell/screen_table.h"

#include <array>

namespace app {

namespace {
constexpr std::array<ScreenControls, 9> kScreens{{
    {"content.page.menu", false, true, true, Keys::PlatformDefault},
    {"content.page.book", true, false, false, Keys::Consumed},
    {"content.page.slidercolor", true, true, true, Keys::PlatformDefault},
    {"content.page.coloring", true, true, true, Keys::PlatformDefault},
    {"content.page.sliderpuzzle", true, true, true, Keys::PlatformDefault},
    {"content.page.puzzle", true, true, true, Keys::PlatformDefault},
    {"content.page.photobooth", true, true, true, Keys::PlatformDefault},
    {"content.page.training", true, true, true, Keys::Consumed},
    {"content.page.videopage", true, true, true, Keys::Consumed},
}};
}  // namespace

std::span<const ScreenControls> screenTable() { return kScreens; }

const ScreenControls* controlsOf(std::string_view scene) {
  for (const ScreenControls& s : kScreens)
    if (s.scene == scene) return &s;
  return nullptr;
}

}  // namespace app
