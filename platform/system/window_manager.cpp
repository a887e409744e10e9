#include "platform/system/window_manager.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>

#include "platform/system/shared_library.h"

namespace plat {

namespace {

// Xlib is SDL's, already in the process once SDL's X video is up: looked up, never linked.
struct Xlib {
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XCloseDisplay) closeDisplay = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XDefaultRootWindow) defaultRoot = nullptr;
  decltype(&XGetWindowProperty) getProperty = nullptr;
  decltype(&XFree) free = nullptr;

  bool find() {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return false;
    const bool all = resolve(lib, "XOpenDisplay", openDisplay) && resolve(lib, "XCloseDisplay", closeDisplay) &&
                     resolve(lib, "XInternAtom", internAtom) && resolve(lib, "XDefaultRootWindow", defaultRoot) &&
                     resolve(lib, "XGetWindowProperty", getProperty) && resolve(lib, "XFree", free);
    dlclose(lib);  // still held by SDL
    return all;
  }
};

}  // namespace

bool windowManagerTakesFullScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return true;
  Xlib x;
  if (!x.find()) return true;
  Display* display = x.openDisplay(nullptr);
  if (!display) return true;
  // An EWMH window manager names its check window on the root; without one nobody answers.
  bool managed = true;
  const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) {
    managed = false;
  } else {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (x.getProperty(display, x.defaultRoot(display), check, 0, 1, False, AnyPropertyType, &type, &format, &items,
                      &after, &data) == Success)
      managed = items > 0;
    if (data) x.free(data);
  }
  x.closeDisplay(display);
  return managed;
}

}  // namespace plat
