#pragma once
// The launch: what runs once before the first screen, and the lifecycle handler that does the rest.

#include <memory>

#include "app/shell/shell.h"
#include "platform/runtime/runtime.h"

namespace app {

// Start-up on rt, in this order: the run's shell built (GTable, pageStash and the default Appdb),
// scenes registered, each attached to the shell, and purged on every change, status bar hidden,
// the tune's decoding started (off the event thread, so the first frame never waits for it), the
// lifecycle handler installed. No screen exists until the start event: it reads the settings
// file, plays the tune on channel 10 looping without end at Appdb.volume (as soon as it has
// landed, a frame or two later) and shows the menu with no effect.
// Suspend and exit write the settings file; resume does nothing. A back key that no screen takes
// asks before the app ends (leave_question.h).
// The runtime keeps the shell for as long as it lives; the caller may keep it too.
std::shared_ptr<Shell> startApp(plat::Runtime& rt);

}  // namespace app
