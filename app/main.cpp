// pebblelite: the command line, the device's content area, then the run.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/shell/launch.h"
#include "app/shell/options.h"
#include "app/shell/startup.h"
#include "app/videos/remote_video.h"
#include "app/videos/video_address.h"
#include "platform/runtime/runtime.h"
#include "platform/system/system.h"

namespace {

// The display's size, asked only for a real fullscreen window.
void askDisplaySize(app::Desktop& desktop) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) desktop.display = {mode.w, mode.h};
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::parseOptions(args, PEBBLE_DEFAULT_CONTENT_DIR);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pebblelite: %s\n(pebblelite --help lists the options)\n", parsed.error.c_str());
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("pebblelite %s\n", PEBBLE_VERSION);
    return 0;
  }

  app::Desktop desktop = app::queryDesktop();
  if (options.fullscreen && !options.headless && !options.window && !options.screen) askDisplaySize(desktop);
  app::Launch launch = app::launchConfig(options, desktop);
  if (!launch.error.empty()) {
    std::fprintf(stderr, "pebblelite: %s\n", launch.error.c_str());
    return 2;
  }

  const app::VideoServer& server =
      app::setVideoServer(app::chooseVideoBase(options.videoServer, std::getenv(app::kVideoServerEnv)));
  if (!server.base) std::fprintf(stderr, "pebblelite: %s; videos will not play\n", server.error.c_str());

  for (const std::string* folder : {&launch.config.folders.documents, &launch.config.folders.temp,
                                    &launch.config.folders.pictures})
    if (!plat::ensureFolder(*folder)) std::fprintf(stderr, "pebblelite: cannot create the folder %s\n", folder->c_str());

  plat::Runtime runtime(std::move(launch.config));
  app::startApp(runtime);
  return runtime.run();
}
