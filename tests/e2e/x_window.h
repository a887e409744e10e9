#pragma once
// The app's window as another X client sees it: found on the screen, read back pixel by pixel,
// and changed from outside (made larger or smaller, iconified and shown again) as a person with a
// window manager would change it. Include last: Xlib defines words (None, Bool, Status) that
// other headers use as names.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

#include "platform/media/photos/pixel_image.h"

namespace e2e {

// The largest viewable top-level window: the only one an app on a private server opened.
inline Window shownWindow(Display* d) {
  Window root = 0, parent = 0, *children = nullptr, best = 0;
  unsigned int n = 0;
  int bestArea = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width * a.height > bestArea) {
      best = children[i];
      bestArea = a.width * a.height;
    }
  }
  if (children) XFree(children);
  return best;
}

// Pixels (0xRRGGBB) where the window differs from the image; -1 if the window could not be read.
inline long differingPixels(Display* d, Window w, const plat::PixelImage& expected) {
  XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(expected.width), static_cast<unsigned>(expected.height),
                          AllPlanes, ZPixmap);
  if (!img) return -1;
  long differ = 0;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if ((XGetPixel(img, x, y) & 0xFFFFFF) != (expected.at(x, y) >> 8)) ++differ;
  XDestroyImage(img);
  return differ;
}

// Waits (up to a second) for the window to show the image; the pixels that still differ.
inline long windowDiffers(Display* d, Window w, const plat::PixelImage& expected) {
  long differ = -1;
  for (int tries = 0; tries < 50 && differ != 0; ++tries) {
    if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XSync(d, False);
    differ = differingPixels(d, w, expected);
  }
  return differ;
}

// Iconifies the window as a window manager carries out the request: XIconifyWindow asks the
// window manager (a client message to the root window), which unmaps the window and marks it
// iconic. This display has none, so the caller stands in for it. False if the request never came.
inline bool iconify(Display* d, Window w) {
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  const Atom changeState = XInternAtom(d, "WM_CHANGE_STATE", False), wmState = XInternAtom(d, "WM_STATE", False);
  XIconifyWindow(d, w, DefaultScreen(d));
  XSync(d, False);
  bool asked = false;
  for (XEvent e; XCheckTypedEvent(d, ClientMessage, &e);)
    if (e.xclient.window == w && e.xclient.message_type == changeState && e.xclient.data.l[0] == IconicState) asked = true;
  XSelectInput(d, DefaultRootWindow(d), NoEventMask);
  if (!asked) return false;
  const long state[2] = {IconicState, 0};
  XChangeProperty(d, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(state), 2);
  XUnmapWindow(d, w);
  XSync(d, False);
  return true;
}

// Shows an iconified window again, as a window manager does when the child clicks its icon.
inline void deiconify(Display* d, Window w) {
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  const long state[2] = {NormalState, 0};
  XChangeProperty(d, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(state), 2);
  XMapWindow(d, w);
  XSync(d, False);
}

}  // namespace e2e
