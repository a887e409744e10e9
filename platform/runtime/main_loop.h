#pragma once
// How the event thread is driven: the desktop blocks in a loop of its own, a browser calls back
// once a display refresh and must never be blocked.

#include <functional>

namespace plat {

// Runs frame() until it returns false, calling wait() between frames (which sleeps until the
// next event or timer where the platform may sleep). In a browser this returns at once and the
// frames go on from the page's refresh callbacks; code after it then runs only on the desktop.
void runMainLoop(std::function<bool()> frame, std::function<void()> wait);

}  // namespace plat
