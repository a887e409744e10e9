#include "platform/system/device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <fstream>

namespace plat {

namespace {

std::string trimmed(std::string s) {
  const char* space = " \t\r\n";
  std::size_t b = s.find_first_not_of(space);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(space) - b + 1);
}

std::string productName() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string line;
  if (!std::getline(in, line)) return "";
  line = trimmed(line);
  // Vendors fill the field with placeholders when they have nothing to say.
  if (line == "To Be Filled By O.E.M." || line == "System Product Name" || line == "Default string") return "";
  return line;
}

}  // namespace

DeviceInfo detectDesktopDevice(int screenWidth, int screenHeight) {
  DeviceInfo d;
  d.model = productName();
  if (d.model.empty()) d.model = "Desktop";
  d.platformName = "Linux";
  utsname u{};
  if (uname(&u) == 0) d.platformVersion = u.release;
  d.screenWidth = screenWidth;
  d.screenHeight = screenHeight;
  return d;
}

std::optional<std::pair<int, int>> desktopDisplaySize() {
  // Left up: the window made next would otherwise connect to the display a second time.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) return std::make_pair(mode.w, mode.h);
  return std::nullopt;
}

}  // namespace plat
