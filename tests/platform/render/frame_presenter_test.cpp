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

// Last: Xlib defines words (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace plat {
namespace {

constexpr int kWindowW = 640, kWindowH = 400;

// The largest window on the screen: the only one the renderer opened.
Window shownWindow(Display* d) {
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

// Pixels (0xRRGGBB) where the screen differs from the image; -1 if the window could not be read.
long differingPixels(Display* d, Window w, const PixelImage& expected) {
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
    const Window w = shownWindow(x_);
    if (w == 0) return -1;
    long differ = -1;
    for (int tries = 0; tries < 50 && differ != 0; ++tries) {
      if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      XSync(x_, False);
      differ = differingPixels(x_, w, frame);
    }
    return differ;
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
    renderer_ = makeSdlRenderer(o);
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
      const std::optional<PixelImage> kept = r->readPixels();
      ASSERT_TRUE(kept);
      // What was sent must reach the screen: given a moment for the X server to take it in.
      ASSERT_EQ(screenDiffers(*kept), 0) << "frame " << frame << ": the screen differs from the frame drawn";
      r->redrawWhole();
      r->draw(stage);
      const std::optional<PixelImage> whole = r->readPixels();
      ASSERT_TRUE(whole);
      ASSERT_EQ(differingBox(*whole, *kept), "") << "frame " << frame << ": drawn in part, it differs from a whole redraw";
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

  renderer_ = makeSdlRenderer(o);
  ASSERT_NE(renderer_, nullptr);
  EXPECT_EQ(renderer_->driverName(), "software");
  const std::optional<PixelImage> first = drawn(*renderer_);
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
  const std::optional<PixelImage> handed = renderer_->readPixels();
  ASSERT_TRUE(handed);
  EXPECT_EQ(screenDiffers(*handed), 0) << "the GL frame did not reach the screen";
  // The change of renderer is not seen: the two frames differ only where filtering rounds apart.
  EXPECT_LT(farPixels(*first, *handed, 8), kWindowW * kWindowH / 100);

  // The same as a GL renderer that drew from the start.
  renderer_.reset();
  env_.set("SDL_RENDER_DRIVER", "opengl");
  renderer_ = makeSdlRenderer(o);
  ASSERT_NE(renderer_, nullptr);
  const std::optional<PixelImage> fresh = drawn(*renderer_);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(differingBox(*fresh, *handed), "");
}

}  // namespace
}  // namespace plat
