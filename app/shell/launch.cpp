#include "app/shell/launch.h"

#include <fstream>
#include <sstream>

#include "app/videos/remote_video.h"
#include "platform/automation/event_script.h"
#include "platform/system/device.h"

namespace app {

namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Devices are held in landscape: a screen given in portrait terms is the same screen turned.
PixelSize heldInLandscape(PixelSize s) { return s.height > s.width ? PixelSize{s.height, s.width} : s; }

}  // namespace

Desktop queryDesktop(bool askDisplay) {
  const plat::DeviceInfo info = plat::detectDesktopDevice(0, 0);
  Desktop d{info.model, info.platformName, info.platformVersion};
  if (askDisplay)
    if (std::optional<std::pair<int, int>> size = plat::desktopDisplaySize()) d.display = {size->first, size->second};
  return d;
}

Launch launchConfig(const Options& o, const Desktop& desktop) {
  Launch out;
  plat::RuntimeConfig& c = out.config;
  c.headless = o.headless;
  c.clipLengthMs = clipLengthMs;
  c.fullscreen = o.fullscreen;

  c.folders = plat::defaultFolders(o.content);
  if (o.documents) c.folders.documents = *o.documents;
  if (o.temp) c.folders.temp = *o.temp;
  if (o.pictures) c.folders.pictures = *o.pictures;

  const std::optional<PixelSize> emulated = o.screen ? std::optional(heldInLandscape(*o.screen)) : std::nullopt;
  PixelSize window = kDefaultWindow;
  if (o.window)
    window = *o.window;
  else if (emulated)
    window = *emulated;
  else if (o.fullscreen && !o.headless)
    window = desktop.display;
  const PixelSize screen = emulated ? *emulated : window;

  c.device.model = o.model.value_or(desktop.model);
  c.device.platformName = o.platformName.value_or(desktop.platformName);
  c.device.platformVersion = o.platformVersion.value_or(desktop.platformVersion);
  c.device.screenWidth = screen.width;
  c.device.screenHeight = screen.height;

  out.content = chooseContentArea(c.device.model, screen.width, screen.height);
  c.viewport = viewportFor(out.content, window.width, window.height);

  if (o.events) {
    std::optional<std::string> text = readFile(*o.events);
    if (!text) {
      out.error = "cannot read the events file " + *o.events;
      return out;
    }
    plat::ParsedScript script = plat::parseEventScript(*text, *o.events);
    if (script.error) {
      out.error = script.error->message;
      return out;
    }
    c.script = std::move(script.commands);
  }
  return out;
}

}  // namespace app
