// Frame time of the headless renderer for many textured quads and circles, per SDL render driver,
// and what a cached layer of paint dots costs per frame.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/render/renderer.h"

namespace {

using plat::Group;

constexpr int kFrames = 60;

std::shared_ptr<const plat::PixelImage> checker() {
  auto img = std::make_shared<plat::PixelImage>();
  img->width = img->height = 32;
  img->rgba.resize(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) img->rgba[static_cast<std::size_t>(y * 32 + x)] = ((x / 8 + y / 8) % 2) ? 0xE04030FFu : 0x3080E0C0u;
  return img;
}

// Milliseconds per frame, each frame read back (one pixel) so the GPU's queue is really drawn.
double frameMs(plat::Renderer& r, Group& stage, const std::function<void(int)>& perFrame) {
  for (int i = 0; i < 5; ++i) {
    perFrame(i);
    plat::markFrameDirty();
    r.draw(stage);
    (void)r.capture({0, 0, 1, 1});
  }
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) {
    perFrame(i);
    plat::markFrameDirty();
    r.draw(stage);
    (void)r.capture({0, 0, 1, 1});
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFrames;
}

// A fixed scatter over the area; wide arithmetic, since i * 31 * 7919 passes INT_MAX for 10,000 objects.
float spread(long long i, long long n, float size) { return static_cast<float>((i * 7919) % n) / static_cast<float>(n) * size; }

void benchDriver(const char* driver) {
  setenv("SDL_RENDER_DRIVER", driver, 1);
  plat::RendererOptions o;
  o.headless = true;
  o.viewport = plat::computeViewport(512, 320, plat::Scaling::Fill, 1280, 800);
  std::unique_ptr<plat::Renderer> r = plat::makeSdlRenderer(o).value();
  if (!r || r->driverName() != driver) {
    std::printf("%-10s unavailable\n", driver);
    return;
  }
  auto pixels = checker();
  auto none = [](int) {};
  for (int n : {1000, 10000}) {
    Group stage;
    for (int i = 0; i < n; ++i) {
      auto* img = stage.add<plat::Image>(pixels, 24, 24);
      img->setPosition(spread(i, n, 512), spread(i * 31, n, 320));
    }
    std::printf("%-10s %6d textured quads          %8.2f ms/frame\n", driver, n, frameMs(*r, stage, none));
    for (int i = 0; i < n; ++i) stage.child(static_cast<std::size_t>(i)).setRotation(static_cast<float>(i % 360));
    std::printf("%-10s %6d rotated textured quads  %8.2f ms/frame\n", driver, n, frameMs(*r, stage, none));
  }
  for (int n : {1000, 10000}) {
    Group stage;
    for (int i = 0; i < n; ++i) {
      auto* c = stage.add<plat::Circle>(6);
      c->setFill({0.2f, 0.6f, 0.3f, 1});
      c->setPosition(spread(i, n, 512), spread(i * 31, n, 320));
    }
    std::printf("%-10s %6d circles                 %8.2f ms/frame\n", driver, n, frameMs(*r, stage, none));
  }
  // Painting: dots pile up in a cached layer; each frame adds one more and the layer slides.
  for (int n : {0, 100000}) {
    Group stage;
    auto* paint = stage.add<Group>();
    paint->setCacheAsBitmap(true);
    for (int i = 0; i < n; ++i) {
      auto* c = paint->add<plat::Circle>(6.25f);
      c->setFill({0.9f, 0.1f, 0.4f, 1});
      c->setPosition(spread(i, n, 512), spread(i * 31, n, 320));
    }
    r->draw(stage);  // the first frame builds the cache
    double ms = frameMs(*r, stage, [&](int i) {
      auto* c = paint->add<plat::Circle>(6.25f);
      c->setPosition(static_cast<float>(i % 512), 160);
    });
    std::printf("%-10s %6d cached paint dots, +1 a frame %8.2f ms/frame\n", driver, n, ms);
  }
}

}  // namespace

int main() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "render_bench: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("headless renderer, 1280x800 pixels, %d frames each\n", kFrames);
  for (const char* d : {"opengl", "opengles2", "software"}) benchDriver(d);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}
