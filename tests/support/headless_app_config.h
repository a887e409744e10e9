#pragma once
// The runtime configuration the app gets headless on an emulated device, for the test harness
// and the benchmarks alike (no test framework here): virtual clock, simulated mixer, offscreen
// renderer, the content area and viewport main would choose for the device's screen.

#include <string>

#include "app/shell/config.h"
#include "app/videos/remote_video.h"
#include "platform/runtime/runtime.h"
#include "platform/system/private_folder.h"

namespace app::testing {

struct EmulatedDevice {
  std::string model = "Desktop";
  int width = 1024, height = 640;
};

// Reads content from content and writes into documents (temp and pictures inside it).
inline plat::RuntimeConfig headlessAppConfig(const std::string& content, const std::string& documents,
                                             const EmulatedDevice& device = {}) {
  plat::RuntimeConfig c;
  c.headless = true;
  c.clipLengthMs = clipLengthMs;
  c.folders = plat::defaultFolders(content);
  c.folders.documents = documents;
  c.folders.temp = documents + "/tmp";
  c.folders.pictures = documents + "/pictures";
  (void)plat::PrivateFolder::prepare(
      c.folders.temp);  // as main makes it: the recorder writes only into a private folder
  c.device.model = device.model;
  c.device.platformName = "Linux";
  c.device.screenWidth = device.width;
  c.device.screenHeight = device.height;
  c.viewport = viewportFor(chooseContentArea(device.model, device.width, device.height), device.width, device.height);
  return c;
}

}  // namespace app::testing
