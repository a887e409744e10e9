/*
 * Loads libmpv on demand and fills a table of its functions. The first mpvLibrary() call runs
 * open(), and the result, success or failure, is kept for the rest of the process.
 */
#ifdef PEBBLE_HAVE_MPV

#include "platform/media/video/mpv/mpv_library.h"

#include <cerrno>
#include <string>

#include "platform/system/shared_library.h"

namespace plat {

namespace {

bool opened = false;

Result<const MpvLibrary*> open() {
  // Set before the attempt, so mpvLibraryOpened() also answers true after a load that failed.
  opened = true;
  const Result<void*> loaded = openLibrary({"libmpv.so.2", "libmpv.so.1", "libmpv.so"});
  if (!loaded) return Failure{"libmpv cannot be loaded: " + loaded.reason(), ENOSYS};
  void* lib = *loaded;
  // Static, because the pointer returned below has to outlive this call. The chain of && stops at
  // the first name that does not resolve.
  static MpvLibrary mpv;
  const bool all = resolve(lib, "mpv_create", mpv.create) && resolve(lib, "mpv_set_option_string", mpv.setOptionString) &&
                   resolve(lib, "mpv_initialize", mpv.initialize) &&
                   resolve(lib, "mpv_set_wakeup_callback", mpv.setWakeupCallback) &&
                   resolve(lib, "mpv_command_async", mpv.commandAsync) && resolve(lib, "mpv_wait_event", mpv.waitEvent) &&
                   resolve(lib, "mpv_error_string", mpv.errorString) &&
                   resolve(lib, "mpv_terminate_destroy", mpv.terminateDestroy);
  // The library stays loaded then: nothing of it is called.
  if (!all) return Failure{"this libmpv lacks a function the player needs", ENOSYS};
  return &mpv;
}

}  // namespace

const Result<const MpvLibrary*>& mpvLibrary() {
  static const Result<const MpvLibrary*> lib = open();
  return lib;
}

bool mpvLibraryOpened() { return opened; }

}  // namespace plat

#endif
