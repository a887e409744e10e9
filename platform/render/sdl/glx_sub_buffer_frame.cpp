#include "platform/render/sdl/glx_sub_buffer_frame.h"

#include <SDL_syswm.h>

#include <cstring>

#include "platform/system/loaded_xlib.h"

namespace plat {

namespace {

// OpenGL on X11 with GLX_MESA_copy_sub_buffer: the back buffer is never swapped, so it keeps the
// last frame, and the changed boxes are copied from it to the window.
//
// Mesa's software GLX asks the window for its size only in the frame after a swap: a buffer never
// swapped keeps the size the window had, and a box of the window's new size copied out of it
// reaches past its rows, which the X server refuses (and Xlib's answer to that ends the process).
// So a new size is swapped for before the frame that draws at it, and boxes are copied only once
// the buffer is known to be the window's size. Until then frames are swapped whole, which is
// right at any size.
class GlxSubBufferFrame final : public FramePresenter {
 public:
  using CopySubBuffer = void (*)(Display*, Window, int, int, int, int);

  GlxSubBufferFrame(SDL_Window* window, SDL_Renderer* renderer, const LoadedXlib& x, Display* display, Window xWindow,
                    CopySubBuffer copy, int w, int h)
      : window_(window), r_(renderer), x_(x), display_(display), xWindow_(xWindow), copy_(copy), width_(w), height_(h) {}

  SDL_Texture* target() const override { return nullptr; }
  bool ready() const override { return true; }
  void present(const std::vector<SDL_Rect>& changed) override {
    SDL_RenderFlush(r_);  // the first drawing after a swap is where GL takes the window's size
    if (changed.empty()) return;
    if (!sizeKnown_) sizeKnown_ = sizeUnchangedSinceResize();
    if (!sizeKnown_) {
      SDL_GL_SwapWindow(window_);
      return;
    }
    // GL counts rows from the bottom of the window.
    for (const SDL_Rect& b : changed) copy_(display_, xWindow_, b.x, height_ - b.y - b.h, b.w, b.h);
  }
  void resize(int w, int h) override {
    width_ = w;
    height_ = h;
    sizeKnown_ = false;
    // Not SDL_RenderPresent, which skips a minimised window: its new size must be taken all the same.
    SDL_RenderFlush(r_);
    SDL_GL_SwapWindow(window_);
  }
  std::size_t bytes() const override { return 0; }

 private:
  // GL took the window's size as it drew this frame; it is ours unless the window changed size
  // after the change this presenter was told of. Every change sends a ConfigureNotify, and what
  // the server sent before the geometry's reply is in Xlib's queue once that is read: a change
  // since is the window at another size now, a ConfigureNotify of another size still in Xlib's
  // queue, or a size event SDL has taken from it and not yet handed on.
  bool sizeUnchangedSinceResize() {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!x_.getGeometry(display_, xWindow_, &root, &x, &y, &w, &h, &border, &depth)) return false;
    if (static_cast<int>(w) != width_ || static_cast<int>(h) != height_) return false;
    otherSizeQueued_ = false;
    XEvent event;
    x_.checkIfEvent(display_, &event, &GlxSubBufferFrame::lookForOtherSize, reinterpret_cast<XPointer>(this));
    return !otherSizeQueued_ && !sdlHoldsSizeEvent();
  }

  // Looks through Xlib's queue without taking anything from it.
  static Bool lookForOtherSize(Display*, XEvent* e, XPointer self) {
    auto* f = reinterpret_cast<GlxSubBufferFrame*>(self);
    if (e->type == ConfigureNotify && e->xconfigure.window == f->xWindow_ &&
        (e->xconfigure.width != f->width_ || e->xconfigure.height != f->height_))
      f->otherSizeQueued_ = true;
    return False;
  }

  bool sdlHoldsSizeEvent() const {
    constexpr int kLook = 64;
    SDL_Event events[kLook];
    const int n = SDL_PeepEvents(events, kLook, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    if (n >= kLook) return true;
    const Uint32 id = SDL_GetWindowID(window_);
    for (int i = 0; i < n; ++i) {
      const SDL_WindowEvent& e = events[i].window;
      if (e.windowID == id && (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESIZED))
        return true;
    }
    return false;
  }

  SDL_Window* window_;
  SDL_Renderer* r_;
  LoadedXlib x_;
  Display* display_;
  Window xWindow_;
  CopySubBuffer copy_;
  int width_, height_;
  bool sizeKnown_ = false;  // GL's buffer is width_ x height_: boxes may be copied from it
  bool otherSizeQueued_ = false;
};

bool hasWord(const char* list, const char* word) {
  const std::size_t n = std::strlen(word);
  for (const char* p = list; p && (p = std::strstr(p, word)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

}  // namespace

std::unique_ptr<FramePresenter> glxSubBuffer(SDL_Window* window, SDL_Renderer* renderer, int w, int h) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  LoadedXlib x;
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !x.find()) return nullptr;
  using QueryExtensions = const char* (*)(Display*, int);
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto copy = reinterpret_cast<GlxSubBufferFrame::CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  Display* display = wm.info.x11.display;
  if (!query || !copy || !hasWord(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return nullptr;
  return std::make_unique<GlxSubBufferFrame>(window, renderer, x, display, wm.info.x11.window, copy, w, h);
}

}  // namespace plat
