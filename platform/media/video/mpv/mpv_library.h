#pragma once
// libmpv, opened the first time a video is asked for rather than when the app starts: it and the
// codec libraries it pulls in cost start-up time a menu never needs.

#include <mpv/client.h>

#include "platform/system/result.h"

namespace plat {

struct MpvLibrary {
  decltype(&mpv_create) create;
  decltype(&mpv_set_option_string) setOptionString;
  decltype(&mpv_initialize) initialize;
  decltype(&mpv_set_wakeup_callback) setWakeupCallback;
  decltype(&mpv_command_async) commandAsync;
  decltype(&mpv_wait_event) waitEvent;
  decltype(&mpv_error_string) errorString;
  decltype(&mpv_terminate_destroy) terminateDestroy;
};

// The library, opened on the first call (and kept open); fails, the same way on every call, when
// it cannot be loaded or lacks a function the player needs.
const Result<const MpvLibrary*>& mpvLibrary();
// Whether this process has opened it yet.
bool mpvLibraryOpened();

}  // namespace plat
