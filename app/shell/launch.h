#pragma once
// From the command line to the runtime's configuration: the device laid out for, its content
// area (decided here, once, before anything else of the app), the window and the folders.

#include <optional>
#include <string>
#include <vector>

#include "app/shell/config.h"
#include "app/shell/options.h"
#include "platform/runtime/runtime.h"
#include "platform/system/folder_lock.h"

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
// emulating another (held in landscape: a portrait --screen is turned); a desktop's screen is
// its window. The window is --window, else --screen, else the display when fullscreen, else
// 1024x640. Every folder is made absolute here. An events file that is not a regular file, is
// over 64 MB or does not parse is an error.
Launch launchConfig(const Options& options, const Desktop& desktop);
// The run's folders, as launchConfig sets them: the XDG defaults with the options' own, absolute.
plat::Folders launchFolders(const Options& options);

// One run per documents folder: a second one refuses to start rather than overwrite the first's
// bookmark and mute with its own. The lock file lies in the documents folder; for a folder we may
// not write into, in our runtime folder (see runtimeFolders()), named after the folder.
inline constexpr const char* kInstanceLockFile = ".pebblelite.lock";

struct FolderSetup {
  std::vector<std::string> notices;      // one line for each folder that cannot be used
  bool anotherInstance = false;          // another run holds the documents folder: do not start
  std::optional<plat::FolderLock> lock;  // held for the whole run; none where no lock file can be made
};

// Makes the documents and pictures folders, takes the documents folder for this run, and makes
// and checks the private temporary folder; recording is switched off when that is refused.
FolderSetup prepareFolders(plat::RuntimeConfig& config);

}  // namespace app
