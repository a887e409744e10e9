// pebblelite: the command line, the device's content area, then the run.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/book/align_command.h"
#include "app/shell/launch.h"
#include "app/shell/options.h"
#include "app/shell/startup.h"
#include "app/videos/remote_video.h"
#include "app/videos/video_address.h"
#include "platform/render/sdl/texture_cache.h"
#include "platform/runtime/runtime.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::parseOptions(args, app::defaultContentFolder());
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pebblelite: %s\n(pebblelite --help lists the options)\n", parsed.error.c_str());
    return app::kExitRefused;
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
  if (options.align) return app::book::printAlignment(options.align->first, options.align->second, options.content);

  plat::prepareFirstWindow(options.headless);
  // The menu comes first: its pictures are decoded while SDL connects to the display and makes the
  // window. Full screen asks the display for its size first, so it is taken to be of high density
  // (any display past 768x480); what a wrong guess decoded is let go after the first frame.
  const bool askDisplay = options.fullscreen && !options.headless && !options.window && !options.screen;
  const char* menuPictures = "content/image/menu/";
  if (askDisplay) plat::prefetchImageFolder(app::launchFolders(options), menuPictures, true);
  app::Launch launch = app::launchConfig(options, app::queryDesktop(askDisplay));
  if (!launch.error.empty()) {
    std::fprintf(stderr, "pebblelite: %s\n", launch.error.c_str());
    return app::kExitRefused;
  }

  if (!askDisplay && !options.headless)
    plat::prefetchImageFolder(launch.config.folders, menuPictures, launch.config.viewport.highRes());

  const app::VideoServer& server =
      app::setVideoServer(app::chooseVideoBase(options.videoServer, std::getenv(app::kVideoServerEnv)));
  if (!server.error.empty()) std::fprintf(stderr, "pebblelite: %s; videos will not play\n", server.error.c_str());

  // Folders that cannot be used are reported, not fatal: the app still runs, it just cannot keep
  // what it writes there. A second run on the same documents folder is.
  const app::FolderSetup setup = app::prepareFolders(launch.config);
  for (const std::string& line : setup.notices) std::fprintf(stderr, "pebblelite: %s\n", line.c_str());
  if (setup.anotherInstance) return app::kExitAnotherRun;

  plat::Result<std::unique_ptr<plat::Runtime>> runtime = plat::Runtime::open(std::move(launch.config));
  if (!runtime) {
    std::fprintf(stderr, "pebblelite: %s\n", runtime.reason().c_str());
    return app::kExitNoWindow;
  }
  plat::Runtime& rt = **runtime;
  app::startApp(rt)->GTable.followMyVoice = options.followMyVoice;
  return rt.run() == 0 ? app::kExitOk : app::kExitScriptOutput;
}
