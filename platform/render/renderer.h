#pragma once
// Draws the display list into a window or an offscreen target, and reads pixels back.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/geometry.h"
#include "platform/media/photos/pixel_image.h"
#include "platform/render/viewport.h"
#include "platform/system/result.h"

namespace plat {

class Group;

// What the renderer holds on the GPU side, for soaks and tests that watch memory.
struct RenderStats {
  std::size_t textureBytes = 0;  // every texture below, width x height x 4
  std::size_t fileTextures = 0, pixelTextures = 0, textTextures = 0, groupCaches = 0, scratchLayers = 0;
  std::size_t pendingDecodes = 0;  // image files still being decoded off the event thread
  std::size_t redrawnPixels = 0;   // pixels the last frame redrew (all of them on a whole redraw)
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Redraws what changed on the stage since the last frame (all of it on a new stage or window
  // size) into the kept frame, and presents the frame.
  virtual void draw(const Group& stage) = 0;
  // The next frame is drawn whole, not only where it changed.
  virtual void redrawWhole() = 0;
  // The last drawn frame, whole window; fails with the backend's reason when it cannot be read.
  virtual Result<PixelImage> readPixels() = 0;
  // The last drawn frame inside a content rectangle, at the screen's pixel density; fails too
  // (EINVAL) for a rectangle wholly off the screen.
  virtual Result<PixelImage> capture(Bounds contentRect) = 0;
  virtual const Viewport& viewport() const = 0;
  // Window pixel size changed (resizes, fullscreen toggles).
  virtual void resize(int pixelWidth, int pixelHeight) = 0;
  // The backend in use ("opengl", "opengles2", "software"), for logs and benchmarks.
  virtual std::string driverName() const = 0;
  // The widest and tallest texture the backend takes, in pixels.
  virtual int maxTextureSide() const = 0;
  // Textures held now and what they weigh.
  virtual RenderStats stats() const = 0;
  // True while image files asked for are still being decoded (what has landed is taken first).
  virtual bool decodingImages() = 0;
  // After the first frame: a renderer chosen because it shows that frame soonest makes the one
  // meant for every frame after it, on the same window and with the images it holds, and goes.
  // nullptr when this one is meant to stay (it stays too when the other cannot be made).
  virtual std::unique_ptr<Renderer> handOver() { return nullptr; }
};

struct RendererOptions {
  bool headless = false;      // offscreen target, no window
  bool fullscreen = false;
  std::string title = "pebblelite";
  std::string contentDir;     // where "content/..." images and fonts resolve
  Viewport viewport;          // content area and window size
  std::size_t idleTextureBytes = 4u << 20;  // image files no live object uses, kept for a return visit
  bool fullRedraw = false;    // every frame drawn whole (also PEBBLE_FULL_REDRAW=1), for comparisons
};

// Accelerated SDL renderer (opengl / opengles2; llvmpipe without a GPU) with mask blending.
// Needs SDL video initialised (SDL_VIDEODRIVER=offscreen for headless). Fails with SDL's reason
// when no window opens or no renderer can be made for it (each one refused is named on stderr as
// the next is tried).
Result<std::unique_ptr<Renderer>> makeSdlRenderer(const RendererOptions& options);

}  // namespace plat
