// A window that is sent only the parts of each frame that changed must still show what a whole
// redraw shows: a real X window (Xvfb) with the OpenGL and the software renderer, a stage changed
// frame after frame (moved, faded, recoloured, a line growing, text changing, objects added and
// removed), and the window's pixels read back from the X server after every present. And the
// software renderer that draws a window's first frame hands its window and images to GL.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/render/renderer.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/support/scoped_env.h"

#include "tests/e2e/x_window.h"  // last: Xlib's names

namespace plat {
namespace {

constexpr int kWindowW = 640, kWindowH = 400;

// Where two frames differ, as "N pixels in x0,y0 - x1,y1"; empty when they are the same.
std::string differingBox(const PixelImage& a, const PixelImage& b) {
  if (a.width != b.width || a.height != b.height) return "different sizes";
  int n = 0, x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) != b.at(x, y)) {
        ++n;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (n == 0) return "";
  return std::to_string(n) + " pixels in " + std::to_string(x0) + "," + std::to_string(y0) + " - " + std::to_string(x1) +
         "," + std::to_string(y1);
}

// An X server of the test's own, SDL's video on it, and a connection to read the screen with;
// torn down in the order that keeps every client ahead of its server.
class XWindowTest : public testing::Test {
 protected:
  void TearDown() override {
    renderer_.reset();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (x_) XCloseDisplay(x_);
    xvfb_.reset();
  }
  // False (the test skipped or failed) when there is no X server to start.
  bool startX() {
    const auto xvfbBinary = e2e::findOnPath("Xvfb");
    if (!xvfbBinary) return false;
    xvfb_.emplace(*xvfbBinary);
    if (xvfb_->display().empty()) return false;
    env_.set("DISPLAY", xvfb_->display().c_str());
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoUp_ = true;
    x_ = XOpenDisplay(xvfb_->display().c_str());
    return x_ != nullptr;
  }
  // Waits for the screen to show `frame`; the pixels that still differ.
  long screenDiffers(const PixelImage& frame) {
    const Window w = e2e::shownWindow(x_);
    return w == 0 ? -1 : e2e::windowDiffers(x_, w, frame);
  }
  std::optional<e2e::XvfbServer> xvfb_;  // first made, last gone
  testsupport::ScopedEnv env_;  // for the whole test: restored after the server is gone
  std::unique_ptr<Renderer> renderer_;
  bool videoUp_ = false;
  Display* x_ = nullptr;
};

class FramePresenterTest : public XWindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(FramePresenterTest, TheScreenShowsAWholeRedrawAfterEveryFrameSentInPart) {
  env_.set("SDL_RENDER_DRIVER", GetParam());
  env_.set("SDL_FRAMEBUFFER_ACCELERATION", "0");  // the software renderer's own surface
  if (!e2e::findOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(startX()) << "Xvfb or SDL's X video did not start: " << SDL_GetError();
  {
    RendererOptions o;
    o.contentDir = PEBBLE_TEST_CONTENT_DIR;
    o.viewport = computeViewport(512, 320, Scaling::Letterbox, kWindowW, kWindowH);
    renderer_ = makeSdlRenderer(o).valueOr(nullptr);
    ASSERT_NE(renderer_, nullptr);
    Renderer* r = renderer_.get();
    ASSERT_EQ(r->driverName(), GetParam());

    Group stage;
    auto* sky = stage.add<Rect>(512, 320);
    sky->setFill({0.55f, 0.8f, 0.95f, 1});
    sky->setPosition(256, 160);
    auto* sun = stage.add<Circle>(30);
    sun->setFill({1, 0.85f, 0.2f, 1});
    auto* box = stage.add<Rect>(60, 40);
    box->setFill({0.8f, 0.2f, 0.3f, 1});
    auto* label = stage.add<Text>("Once upon a time", "PebbleType", 24);
    label->setColor({0.1f, 0.1f, 0.3f, 1});
    label->setPosition(256, 280);
    auto* line = stage.add<Polyline>(Point{40, 200}, Point{44, 204});
    line->setStroke({0.2f, 0.1f, 0.6f, 1}, 6);
    DisplayObject* extra = nullptr;

    for (int frame = 0; frame < 36; ++frame) {
      sun->setPosition(60 + 11.0f * static_cast<float>(frame), 70);
      box->setAlpha(0.3f + 0.02f * static_cast<float>(frame));
      box->setRotation(5.0f * static_cast<float>(frame));
      box->setPosition(400, 120 + 2.0f * static_cast<float>(frame));
      line->append({44 + 9.0f * static_cast<float>(frame), 204 + 20 * std::sin(static_cast<float>(frame) / 3)});
      if (frame % 7 == 3) label->setText("Once upon a time " + std::to_string(frame));
      if (frame % 10 == 4) {
        auto* dot = stage.add<Circle>(12);
        dot->setFill({0.1f, 0.6f, 0.2f, 1});
        dot->setPosition(30.0f * static_cast<float>(frame % 13), 240);
        extra = dot;
      } else if (extra && frame % 10 == 8) {
        extra->removeSelf();
        extra = nullptr;
      }
      r->draw(stage);
      const std::size_t area = static_cast<std::size_t>(kWindowW) * kWindowH;
      if (frame > 0) {
        EXPECT_LT(r->stats().redrawnPixels, area) << "frame " << frame << " was drawn whole";
      }
      const Result<PixelImage> kept = r->readPixels();
      ASSERT_TRUE(kept);
      // What was sent must reach the screen: given a moment for the X server to take it in.
      ASSERT_EQ(screenDiffers(*kept), 0) << "frame " << frame << ": the screen differs from the frame drawn";
      r->redrawWhole();
      r->draw(stage);
      const Result<PixelImage> whole = r->readPixels();
      ASSERT_TRUE(whole);
      ASSERT_EQ(differingBox(*whole, *kept), "") << "frame " << frame << ": drawn in part, it differs from a whole redraw";
    }
  }
}

// Gives the window a new size in the screen's top-left corner (all of it on the screen, where it
// can be read back), and hands the renderer that size as the runtime does once SDL has seen it.
bool resizeWindow(Display* x, Renderer& r, int w, int h) {
  const Window window = e2e::shownWindow(x);
  if (window == 0) return false;
  XMoveResizeWindow(x, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XSync(x, False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
      int pw = 0, ph = 0;
      SDL_Window* sdlWindow = SDL_GetWindowFromID(e.window.windowID);
      if (!sdlWindow || SDL_GetRendererOutputSize(SDL_GetRenderer(sdlWindow), &pw, &ph) != 0) return false;
      r.resize(pw, ph);
      if (pw == w && ph == h) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST_P(FramePresenterTest, AWindowMadeLargerOrSmallerShowsEveryFrameAtItsNewSize) {
  env_.set("SDL_RENDER_DRIVER", GetParam());
  env_.set("SDL_FRAMEBUFFER_ACCELERATION", "0");
  if (!e2e::findOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(startX()) << "Xvfb or SDL's X video did not start: " << SDL_GetError();
  RendererOptions o;
  o.contentDir = PEBBLE_TEST_CONTENT_DIR;
  o.viewport = computeViewport(512, 320, Scaling::Fill, kWindowW, kWindowH);
  renderer_ = makeSdlRenderer(o).valueOr(nullptr);
  ASSERT_NE(renderer_, nullptr);
  ASSERT_EQ(renderer_->driverName(), GetParam());

  Group stage;
  auto* sky = stage.add<Rect>(600, 400);
  sky->setFill({0.55f, 0.8f, 0.95f, 1});
  sky->setPosition(256, 160);
  auto* sun = stage.add<Circle>(24);
  sun->setFill({1, 0.85f, 0.2f, 1});
  auto* line = stage.add<Polyline>(Point{20, 300}, Point{24, 296});
  line->setStroke({0.2f, 0.1f, 0.6f, 1}, 6);
  renderer_->draw(stage);

  // Smaller first (a box copied by the new height lands in the wrong rows), then larger (one
  // reaches past the buffer the window had), then the display's whole size and back below.
  const struct {
    int w, h;
  } sizes[] = {{500, 330}, {900, 560}, {1280, 800}, {610, 380}};
  int frame = 0;
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    ASSERT_TRUE(resizeWindow(x_, *renderer_, size.w, size.h)) << "SDL never saw the new size";
    for (int i = 0; i < 4; ++i, ++frame) {
      sun->setPosition(40 + 13.0f * static_cast<float>(frame), 60 + 3.0f * static_cast<float>(frame));
      line->append({24 + 7.0f * static_cast<float>(frame), 296 - 8 * std::sin(static_cast<float>(frame) / 2)});
      renderer_->draw(stage);
      const Result<PixelImage> drawn = renderer_->readPixels();
      ASSERT_TRUE(drawn);
      ASSERT_EQ(drawn->width, size.w);
      ASSERT_EQ(drawn->height, size.h);
      ASSERT_EQ(screenDiffers(*drawn), 0) << "frame " << i << " at this size: the screen differs from the frame drawn";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, FramePresenterTest, testing::Values("opengl", "software"));

// Pixels whose colour is further than `levels` from the other frame's in some channel.
long farPixels(const PixelImage& a, const PixelImage& b, int levels) {
  long far = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int shift : {24, 16, 8})
        if (std::abs(static_cast<int>((a.at(x, y) >> shift) & 0xFF) - static_cast<int>((b.at(x, y) >> shift) & 0xFF)) >
            levels) {
          ++far;
          break;
        }
  return far;
}

TEST_F(XWindowTest, TheSoftwareRendererDrawsTheFirstFrameThenHandsTheWindowAndItsImagesToGl) {
  env_.set("SDL_RENDER_DRIVER", nullptr);  // no driver asked for
  if (!e2e::findOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(startX()) << "Xvfb or SDL's X video did not start: " << SDL_GetError();
  RendererOptions o;
  o.contentDir = PEBBLE_TEST_CONTENT_DIR;
  o.viewport = computeViewport(512, 320, Scaling::Letterbox, kWindowW, kWindowH);
  Group stage;
  auto* bg = stage.add<Image>("content/image/menu/bg.png", 512, 320);
  bg->setPosition(256, 160);
  auto* label = stage.add<Text>("Once upon a time", "PebbleType", 24);
  label->setPosition(256, 280);
  auto drawn = [&](Renderer& r) {
    for (int i = 0; i < 1000 && (i == 0 || r.decodingImages()); ++i) {
      r.draw(stage);
      std::this_thread::sleep_for(std::chrono::milliseconds(i ? 5 : 0));
    }
    r.redrawWhole();
    r.draw(stage);
    return r.readPixels();
  };

  renderer_ = makeSdlRenderer(o).valueOr(nullptr);
  ASSERT_NE(renderer_, nullptr);
  EXPECT_EQ(renderer_->driverName(), "software");
  const Result<PixelImage> first = drawn(*renderer_);
  ASSERT_TRUE(first);
  ASSERT_EQ(screenDiffers(*first), 0) << "the first frame did not reach the screen";

  std::unique_ptr<Renderer> gl = renderer_->handOver();
  ASSERT_NE(gl, nullptr);
  renderer_ = std::move(gl);
  EXPECT_EQ(renderer_->driverName(), "opengl");
  // The picture came over decoded: nothing is decoded again, nothing is left out.
  EXPECT_EQ(renderer_->stats().pendingDecodes, 0u);
  EXPECT_EQ(renderer_->stats().fileTextures, 1u);
  EXPECT_EQ(renderer_->handOver(), nullptr) << "GL is meant to stay";
  renderer_->draw(stage);
  const Result<PixelImage> handed = renderer_->readPixels();
  ASSERT_TRUE(handed);
  EXPECT_EQ(screenDiffers(*handed), 0) << "the GL frame did not reach the screen";
  // The change of renderer is not seen: the two frames differ only where filtering rounds apart.
  EXPECT_LT(farPixels(*first, *handed, 8), kWindowW * kWindowH / 100);

  // The same as a GL renderer that drew from the start.
  renderer_.reset();
  env_.set("SDL_RENDER_DRIVER", "opengl");
  renderer_ = makeSdlRenderer(o).valueOr(nullptr);
  ASSERT_NE(renderer_, nullptr);
  const Result<PixelImage> fresh = drawn(*renderer_);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(differingBox(*fresh, *handed), "");
}

}  // namespace
}  // namespace plat
