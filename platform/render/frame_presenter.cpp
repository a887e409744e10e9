#include "platform/render/frame_presenter.h"

#include <SDL_syswm.h>

#include "platform/render/owned_texture.h"
#include "platform/system/loaded_xlib.h"

#include <cstdio>
#include <cstring>

namespace plat {

namespace {

// The frame kept in a texture of the window's size, copied whole onto the window each time.
class TextureFrame final : public FramePresenter {
 public:
  TextureFrame(SDL_Renderer* renderer, bool headless, bool gl, int w, int h) : r_(renderer), headless_(headless) {
    if (headless_ && gl) glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    make(w, h);
  }
  SDL_Texture* target() const override { return frame_.get(); }
  bool ready() const override { return frame_ != nullptr; }

  void present(const std::vector<SDL_Rect>&) override {
    if (headless_) {
      finishHeadless();
      return;
    }
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_RenderCopy(r_, frame_.get(), nullptr, nullptr);
    SDL_RenderPresent(r_);
  }

  void resize(int w, int h) override {
    frame_.reset();  // before the new one: never both at once
    make(w, h);
  }

  std::size_t bytes() const override { return textureBytes(frame_.get()); }

 private:
  void make(int w, int h) {
    frame_ = makeTargetTexture(r_, w, h);
    if (!frame_) {
      std::fprintf(stderr, "pebblelite: cannot make a %dx%d frame: %s\n", w, h, SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r_, frame_.get());
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_SetRenderTarget(r_, nullptr);
  }

  // A frame nobody presents is never drawn by Mesa's llvmpipe: it queues the frame's work and
  // keeps everything it draws with (vertex uploads, textures long destroyed) until a present or a
  // read, hundreds of megabytes within minutes. A headless frame is finished here instead, which
  // also makes its time the real one.
  void finishHeadless() {
    SDL_RenderFlush(r_);
    if (glFinish_) glFinish_();
  }

  SDL_Renderer* r_;
  bool headless_;
  OwnedTexture frame_;
  void (*glFinish_)() = nullptr;
};

// The software renderer draws into the window's surface, which keeps its pixels: only the
// changed boxes are sent to the screen.
class WindowSurfaceFrame final : public FramePresenter {
 public:
  WindowSurfaceFrame(SDL_Window* window, SDL_Renderer* renderer) : window_(window), r_(renderer) {}

  SDL_Texture* target() const override { return nullptr; }
  bool ready() const override { return true; }
  void present(const std::vector<SDL_Rect>& changed) override {
    SDL_RenderFlush(r_);
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
  }
  void resize(int, int) override {}  // the renderer takes the new surface itself
  std::size_t bytes() const override { return 0; }

 private:
  SDL_Window* window_;
  SDL_Renderer* r_;
};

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

}  // namespace

std::unique_ptr<FramePresenter> makeFramePresenter(SDL_Window* window, SDL_Renderer* renderer, const std::string& driver,
                                                   bool headless, int pixelWidth, int pixelHeight) {
  if (!headless && driver == "software") return std::make_unique<WindowSurfaceFrame>(window, renderer);
  if (!headless && driver == "opengl")
    if (auto p = glxSubBuffer(window, renderer, pixelWidth, pixelHeight)) return p;
  return std::make_unique<TextureFrame>(renderer, headless, driver != "software", pixelWidth, pixelHeight);
}

}  // namespace plat
