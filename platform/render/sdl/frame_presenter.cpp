#include "platform/render/sdl/frame_presenter.h"

#include "platform/render/sdl/glx_sub_buffer_frame.h"
#include "platform/render/sdl/owned_texture.h"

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

}  // namespace

std::unique_ptr<FramePresenter> makeFramePresenter(SDL_Window* window, SDL_Renderer* renderer, const std::string& driver,
                                                   bool headless, int pixelWidth, int pixelHeight) {
  if (!headless && driver == "software") return std::make_unique<WindowSurfaceFrame>(window, renderer);
  if (!headless && driver == "opengl")
    if (auto p = glxSubBuffer(window, renderer, pixelWidth, pixelHeight)) return p;
  return std::make_unique<TextureFrame>(renderer, headless, driver != "software", pixelWidth, pixelHeight);
}

}  // namespace plat
