#pragma once
// How each screen treats the hardware keys, and the content folders it shows.

#include <span>
#include <string_view>

namespace app {

// PlatformDefault: the screen takes no key (the back key then asks before the app ends, see
// leave_question.h); Consumed: every key is taken and does nothing while the screen is entered.
enum class Keys { PlatformDefault, Consumed };

struct ScreenControls {
  std::string_view scene;
  Keys keys;
  // What it shows and plays of the content (the menu's pictures, which the common controls show,
  // come first; the tune and the font come right after them).
  std::span<const std::string_view> folders;
};

// Every screen of the app, in the order they are reached from the menu.
std::span<const ScreenControls> screenTable();
// The row of a scene, or nullptr for a name not in the table.
const ScreenControls* controlsOf(std::string_view scene);

}  // namespace app
