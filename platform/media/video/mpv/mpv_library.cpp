#ifdef PEBBLE_HAVE_MPV

#include "platform/media/video/mpv/mpv_library.h"

#include <cstdio>
#include <string>

#include "platform/system/shared_library.h"

namespace plat {

namespace {

bool opened = false;

const MpvLibrary* open() {
  opened = true;
  std::string why;
  void* lib = openLibrary({"libmpv.so.2", "libmpv.so.1", "libmpv.so"}, why);
  if (!lib) {
    std::fprintf(stderr, "pebblelite: videos cannot play: %s\n", why.c_str());
    return nullptr;
  }
  static MpvLibrary mpv;
  const bool all = resolve(lib, "mpv_create", mpv.create) && resolve(lib, "mpv_set_option_string", mpv.setOptionString) &&
                   resolve(lib, "mpv_initialize", mpv.initialize) &&
                   resolve(lib, "mpv_set_wakeup_callback", mpv.setWakeupCallback) &&
                   resolve(lib, "mpv_command_async", mpv.commandAsync) && resolve(lib, "mpv_wait_event", mpv.waitEvent) &&
                   resolve(lib, "mpv_error_string", mpv.errorString) &&
                   resolve(lib, "mpv_terminate_destroy", mpv.terminateDestroy);
  if (!all) {
    std::fprintf(stderr, "pebblelite: videos cannot play: this libmpv lacks a function the player needs\n");
    return nullptr;  // the library stays loaded: nothing of it is called
  }
  return &mpv;
}

}  // namespace

const MpvLibrary* mpvLibrary() {
  static const MpvLibrary* lib = open();
  return lib;
}

bool mpvLibraryOpened() { return opened; }

}  // namespace plat

#endif
