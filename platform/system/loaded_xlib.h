#pragma once
// Xlib is SDL's, in the process once SDL's X video is up: its functions are looked up there,
// never linked, so a run on another video driver loads none of it.

#include <X11/Xlib.h>

namespace plat {

struct LoadedXlib {
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XCloseDisplay) closeDisplay = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XDefaultRootWindow) defaultRoot = nullptr;
  decltype(&XGetWindowProperty) getProperty = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XGetGeometry) getGeometry = nullptr;
  decltype(&XCheckIfEvent) checkIfEvent = nullptr;

  // Fills every function in; false when Xlib is not in the process or lacks one of them.
  bool find();
};

}  // namespace plat
