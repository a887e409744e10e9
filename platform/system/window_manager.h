#pragma once
// Whether anyone on the desktop carries out a full-screen request.

namespace plat {

// False only when SDL's video runs on X and the display has no window manager (as under a bare
// Xvfb or a kiosk session): SDL then waits for an answer that never comes before it goes on, and
// a window covering the display is what full screen means there. True in every other case.
bool windowManagerTakesFullScreen();

}  // namespace plat
