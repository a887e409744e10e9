#pragma once
// What the back key does where no screen takes it. Ending the app on one press would throw away
// a painting or a sticker picture whenever a child leans on Esc, so the app asks instead, with a
// question for a parent: hold the back key for kLeaveHoldMs while a ring fills round it, and the
// app saves and ends as when its window is closed. A child needs to read nothing to get rid of
// it: the big green "stay" picture, a tap anywhere, or any other key takes it away and leaves the
// screen below as it was.

namespace plat {
class Runtime;
}

namespace app {

inline constexpr double kLeaveHoldMs = 2000;

// From now on an unconsumed press of the back key in rt opens the question (never ends the run).
void askBeforeLeaving(plat::Runtime& rt);

}  // namespace app
