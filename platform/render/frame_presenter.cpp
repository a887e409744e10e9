#include "platform/render/frame_presenter.h"

#include <SDL_syswm.h>

#include "platform/render/owned_texture.h"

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
class GlxSubBufferFrame final : public FramePresenter {
 public:
  using CopySubBuffer = void (*)(Display*, Window, int, int, int, int);

  GlxSubBufferFrame(SDL_Renderer* renderer, Display* display, Window window, CopySubBuffer copy, int h)
      : r_(renderer), display_(display), window_(window), copy_(copy), height_(h) {}

  SDL_Texture* target() const override { return nullptr; }
  bool ready() const override { return true; }
  void present(const std::vector<SDL_Rect>& changed) override {
    SDL_RenderFlush(r_);
    // GL counts rows from the bottom of the window.
    for (const SDL_Rect& b : changed) copy_(display_, window_, b.x, height_ - b.y - b.h, b.w, b.h);
  }
  void resize(int, int h) override { height_ = h; }
  std::size_t bytes() const override { return 0; }

 private:
  SDL_Renderer* r_;
  Display* display_;
  Window window_;
  CopySubBuffer copy_;
  int height_;
};

bool hasWord(const char* list, const char* word) {
  const std::size_t n = std::strlen(word);
  for (const char* p = list; p && (p = std::strstr(p, word)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

std::unique_ptr<FramePresenter> glxSubBuffer(SDL_Window* window, SDL_Renderer* renderer, int h) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
  using QueryExtensions = const char* (*)(Display*, int);
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto copy = reinterpret_cast<GlxSubBufferFrame::CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  Display* display = wm.info.x11.display;
  if (!query || !copy || !hasWord(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return nullptr;
  return std::make_unique<GlxSubBufferFrame>(renderer, display, wm.info.x11.window, copy, h);
}

}  // namespace

std::unique_ptr<FramePresenter> makeFramePresenter(SDL_Window* window, SDL_Renderer* renderer, const std::string& driver,
                                                   bool headless, int pixelWidth, int pixelHeight) {
  if (!headless && driver == "software") return std::make_unique<WindowSurfaceFrame>(window, renderer);
  if (!headless && driver == "opengl")
    if (auto p = glxSubBuffer(window, renderer, pixelHeight)) return p;
  return std::make_unique<TextureFrame>(renderer, headless, driver != "software", pixelWidth, pixelHeight);
}

}  // namespace plat
