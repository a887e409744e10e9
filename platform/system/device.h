#pragma once
// What a desktop reports about itself, for the content-area choice.

#include <optional>
#include <string>
#include <utility>

#include "platform/system/system.h"

namespace plat {

// Model from the firmware's product name ("Desktop" when unknown), "Linux" and the kernel release;
// the screen is the window the app runs in, so its size is given.
DeviceInfo detectDesktopDevice(int screenWidth, int screenHeight);
// Pixel size of the primary display, when SDL's video can tell (starts SDL's video if needed and
// leaves it running, for the window that follows).
std::optional<std::pair<int, int>> desktopDisplaySize();

}  // namespace plat
