/*
 * Looks on the X root window for the property an EWMH window manager sets there. A step that
 * cannot be carried out leaves the answer true.
 */
#include "platform/system/window_manager.h"

#include <SDL.h>

#include <cstring>

#include "platform/system/loaded_xlib.h"

namespace plat {

bool windowManagerTakesFullScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return true;
  LoadedXlib x;
  if (!x.find()) return true;
  Display* display = x.openDisplay(nullptr);
  if (!display) return true;
  // An EWMH window manager names its check window on the root; without one nobody answers.
  bool managed = true;
  // True asks only for an existing atom: 0 means no client of this display has named it, so no
  // manager can have set the property.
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
