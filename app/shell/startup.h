#pragma once
// The launch: what runs once before the first screen, and the lifecycle handler that does the rest.

#include "platform/runtime/runtime.h"

namespace app {

// Start-up on the runtime in force, in this order: scenes registered and purged on every change,
// status bar hidden, GTable, pageStash and the default Appdb, the tune's decoding started (off the
// event thread, so the first frame never waits for it), the lifecycle handler installed. No screen
// exists until the start event: it reads the settings file, plays the tune on channel 10 looping
// without end at Appdb.volume (as soon as it has landed, a frame or two later) and shows the menu
// with no effect.
// Suspend and exit write the settings file; resume does nothing. A back key that no screen takes
// asks before the app ends (leave_question.h).
void startApp(plat::Runtime& rt);

}  // namespace app
