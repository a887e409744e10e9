#include "platform/render/glx_sub_buffer_frame.h"

#include <SDL_syswm.h>

#include <cstring>

namespace plat {

namespace {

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

}  // namespace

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

}  // namespace plat
