/*
 * Borrows Xlib functions from the copy already in the process, filling the pointers one by one.
 */
#include "platform/system/loaded_xlib.h"

#include "platform/system/shared_library.h"

namespace plat {

bool LoadedXlib::find() {
  // RTLD_NOLOAD only finds a library already loaded, yet still takes a reference, which dlclose
  // below returns.
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return false;
  // Stops at the first missing name, leaving later pointers unfilled.
  const bool all = resolve(lib, "XOpenDisplay", openDisplay) && resolve(lib, "XCloseDisplay", closeDisplay) &&
                   resolve(lib, "XInternAtom", internAtom) && resolve(lib, "XDefaultRootWindow", defaultRoot) &&
                   resolve(lib, "XGetWindowProperty", getProperty) && resolve(lib, "XFree", free) &&
                   resolve(lib, "XGetGeometry", getGeometry) && resolve(lib, "XCheckIfEvent", checkIfEvent);
  dlclose(lib);  // still held by SDL
  return all;
}

}  // namespace plat
