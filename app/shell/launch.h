#pragma once
// From the command line to the runtime's configuration: the device laid out for, its content
// area (decided here, once, before anything else of the app), the window and the folders.

#include <string>

#include "app/shell/config.h"
#include "app/shell/options.h"
#include "platform/runtime/runtime.h"

namespace app {

// What the desktop reports about itself.
struct Desktop {
  std::string model, platformName, platformVersion;
  PixelSize display{1920, 1080};  // only used for --fullscreen
};

inline constexpr PixelSize kDefaultWindow{1024, 640};

// The product name and the system's name and release; the display's size only when asked
// (it needs the window system).
Desktop queryDesktop(bool askDisplay);

struct Launch {
  plat::RuntimeConfig config;
  ContentChoice content;
  std::string error;  // e.g. an events file that cannot be read or parsed
};

// The device is the desktop with --model, --platform, --platform-version and --screen
// emulating another (held in landscape: a portrait --screen is turned); a desktop's screen is its window. The window is --window, else --screen,
// else the display when fullscreen, else 1024x640.
Launch launchConfig(const Options& options, const Desktop& desktop);

}  // namespace app
