/*
 * Builds small display trees, draws them with a headless SDL renderer and checks the outcome
 * through single pixels, the renderer's counters, the frame's dirty flag and captured stderr. The
 * fixture starts SDL video, make() creates a renderer over a temporary content folder, and frame()
 * draws a stage and reads it back for rgb() and isRgb() to compare. make() has to run before
 * anything that uses renderer_. Tests about unfinished decodes call draw() directly, because
 * reading pixels back waits for the decoder. Checks that need a mask's alpha branch or skip on the
 * software driver, which clips by boxes.
 */
#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"
#include "platform/render/damage_region.h"
#include "platform/render/sdl/image_decoder.h"
#include "support/headless_runtime.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Compilers with __has_feature report the sanitizer here, others through __SANITIZE_ADDRESS__
// below. The check is nested because a preprocessor without __has_feature could not parse the
// call, even behind a defined() test in the same condition.
#define PEBBLE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PEBBLE_TEST_ASAN 1
#endif
#ifdef PEBBLE_TEST_ASAN
// Supplied by the AddressSanitizer runtime, which replaces malloc, so the C library's own
// statistics would not see these allocations. C linkage is needed for the name to match.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace plat {
namespace {

// Channels from 0 to 255, held as signed ints so that isRgb() can subtract them without wrapping.
// Alpha is dropped.
struct Rgb {
  int r, g, b;
};

// Unpacks a 0xRRGGBBAA pixel: 0xFF8000FF gives (255, 128, 0).
Rgb rgb(const PixelImage& img, int x, int y) {
  std::uint32_t p = img.at(x, y);
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

// Allows each channel to be off by up to 8, so rounding in blending does not matter: an expected
// 64 accepts 56 to 72. Returning an AssertionResult lets EXPECT_TRUE print the colour that was
// found.
testing::AssertionResult isRgb(Rgb got, int r, int g, int b) {
  if (std::abs(got.r - r) <= 8 && std::abs(got.g - g) <= 8 && std::abs(got.b - b) <= 8)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ")";
}

// Writes a PNG whose pixels come from f(x, y) as 0xRRGGBBAA.
template <class F>
void writePng(const std::string& path, int w, int h, F f) {
  // The temporary content folder has no image folder to begin with, and IMG_SavePNG does not
  // create one.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  // A failed ASSERT here leaves this helper, not the test that called it.
  ASSERT_NE(s, nullptr);
  // pitch is the length of a row in bytes and may include padding, so dividing by 4 gives the
  // row's start in 32-bit pixels. RGBA8888 is a packed format, so f's 0xRRGGBBAA value can be
  // stored as it is on either byte order.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = f(x, y);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// Bytes the process has allocated now, the GL driver's included.
double heapBytes() {
#ifdef PEBBLE_TEST_ASAN
  // The count becomes a double so that a later, lower reading gives a negative difference instead
  // of wrapping around.
  return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<double>(mallinfo2().uordblks);
#endif
}

// Writes bytes into a named pipe once its reader has opened it (gives up after five seconds).
// A reader that has already given up is no failure: either way the file does not decode.
bool feedPipe(const std::string& path, const std::string& bytes) {
  for (int i = 0; i < 500; ++i) {
    // A non-blocking open for writing fails as long as nobody has the pipe open for reading, so
    // success means that the decoder has arrived. 500 tries with 10 ms between them make up the
    // five seconds.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the whole test
      // process by default. Ignored, it turns into a failed write with EPIPE.
      auto old = std::signal(SIGPIPE, SIG_IGN);
      ssize_t n = ::write(fd, bytes.data(), bytes.size());
      // errno is read before the signal and close calls below, which could overwrite it.
      bool ok = n == static_cast<ssize_t>(bytes.size()) || (n < 0 && errno == EPIPE);
      std::signal(SIGPIPE, old);
      ::close(fd);
      return ok;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// gtest builds a new fixture for each test, so the content folder and the renderer are never
// shared between tests.
class SdlRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver during initialisation, so the hint has to come first. Override
    // priority makes it win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    // The renderer must go while SDL video is still up. Left to the member's destructor it would
    // outlive the subsystem, since TearDown runs before the fixture is destroyed.
    renderer_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  // cw by ch is the content size in units and pw by ph the window in pixels, so 480, 320, 960, 640
  // gives two pixels a unit. The renderer is kept in renderer_, where frame() and the tests reach
  // it.
  Renderer& make(float cw, float ch, int pw, int ph, Scaling s = Scaling::Letterbox,
                 std::size_t idleTextureBytes = RendererOptions{}.idleTextureBytes) {
    RendererOptions o;
    o.headless = true;
    o.idleTextureBytes = idleTextureBytes;
    // Image names such as "content/image/a.png" resolve in this folder, which is why the tests
    // write that file as content_.file("image/a.png").
    o.contentDir = content_.path();
    o.viewport = computeViewport(cw, ch, s, pw, ph);
    renderer_ = makeSdlRenderer(o).valueOr(nullptr);
    EXPECT_NE(renderer_, nullptr);
    return *renderer_;
  }
  // Draws the stage and returns the pixels. Reading back waits for pending decodes, so pictures
  // have landed by the time it returns. A failed read records a test failure and gives an empty
  // image.
  PixelImage frame(const Group& stage) {
    renderer_->draw(stage);
    Result<PixelImage> img = renderer_->readPixels();
    EXPECT_TRUE(img);
    return img ? *img : PixelImage{};
  }
  // Asks the live renderer, so it can be used only after make().
  bool software() const { return renderer_->driverName() == "software"; }

  testsupport::TempFolder content_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(SdlRendererTest, DrawsShapesThroughTheLetterboxMapping) {
  make(480, 320, 480, 480);  // strips of 80 px above and below
  Group stage;
  auto* r = stage.add<Rect>(100, 50);
  r->setFill({1, 0, 0, 1});
  r->setPosition(240, 160);
  auto* c = stage.add<Circle>(10);
  c->setFill({0, 0, 1, 1});
  c->setPosition(20, 20);
  PixelImage img = frame(stage);
  ASSERT_EQ(img.width, 480);
  ASSERT_EQ(img.height, 480);
  EXPECT_TRUE(isRgb(rgb(img, 240, 240), 255, 0, 0));
  // The rect is centred on pixel (240, 240), so its corner lies at (240 - 50, 240 - 25) = (190,
  // 215). This probe is 2 and 3 pixels inside it, and x 185 below is 5 outside.
  EXPECT_TRUE(isRgb(rgb(img, 192, 218), 255, 0, 0));  // just inside the top-left corner
  EXPECT_TRUE(isRgb(rgb(img, 240, 40), 0, 0, 0));     // the strip above the content
  EXPECT_TRUE(isRgb(rgb(img, 185, 240), 0, 0, 0));    // left of the rectangle
  EXPECT_TRUE(isRgb(rgb(img, 20, 100), 0, 0, 255));   // the circle's centre, 80 px down
  // 8 pixels from the centre on both axes is a distance of about 11.3, more than the radius of 10
  // though still within the circle's box.
  EXPECT_TRUE(isRgb(rgb(img, 12, 92), 0, 0, 0));      // corner of its box, outside the disc
  // With no decode pending, drawing leaves the dirty flag clear.
  EXPECT_FALSE(frameDirty());
}

TEST_F(SdlRendererTest, StrokedShapesDrawTheirOutlineOverTheirFill) {
  make(200, 100, 200, 100);
  Group stage;
  auto* c = stage.add<Circle>(20);
  c->setFill({0, 0, 1, 1});
  c->setStroke({1, 0, 0, 1}, 6);
  c->setPosition(50, 50);
  auto* r = stage.add<RoundedRect>(60, 40, 10);
  r->setFill({0, 0, 1, 1});
  r->setStroke({0, 1, 0, 1}, 6);
  r->setPosition(140, 50);
  PixelImage img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 50, 50), 0, 0, 255));
  EXPECT_TRUE(isRgb(rgb(img, 70, 50), 255, 0, 0));  // on the circle's edge
  EXPECT_TRUE(isRgb(rgb(img, 50, 30), 255, 0, 0));
  // 25 from the centre, where the radius is 20. A stroke of 6 lying wholly outside the edge would
  // reach 26 and light this pixel.
  EXPECT_TRUE(isRgb(rgb(img, 50, 75), 0, 0, 0));    // beyond the stroke
  EXPECT_TRUE(isRgb(rgb(img, 140, 50), 0, 0, 255));
  EXPECT_TRUE(isRgb(rgb(img, 110, 50), 0, 255, 0));  // the rounded box's left edge
  EXPECT_TRUE(isRgb(rgb(img, 140, 30), 0, 255, 0));
}

TEST_F(SdlRendererTest, AlphaMultipliesDownTheTreeAndHiddenObjectsDrawNothing) {
  make(100, 100, 100, 100);
  Group stage;
  auto* g = stage.add<Group>();
  g->setAlpha(0.5f);
  auto* a = g->add<Rect>(20, 20);
  a->setPosition(20, 50);
  a->setAlpha(0.5f);
  auto* b = stage.add<Rect>(20, 20);
  b->setPosition(50, 50);
  b->setVisible(false);
  auto* c = stage.add<Rect>(20, 20);
  c->setPosition(80, 50);
  c->setAlpha(0);
  PixelImage img = frame(stage);
  // White at 0.5 times 0.5 over black: 255 * 0.25 is about 64. Ignoring the group's alpha would
  // give 128.
  EXPECT_TRUE(isRgb(rgb(img, 20, 50), 64, 64, 64));
  EXPECT_TRUE(isRgb(rgb(img, 50, 50), 0, 0, 0));
  EXPECT_TRUE(isRgb(rgb(img, 80, 50), 0, 0, 0));
}

TEST_F(SdlRendererTest, RotationAndScaleTurnTheBox) {
  make(200, 200, 200, 200);
  Group stage;
  auto* bar = stage.add<Rect>(100, 10);
  bar->setFill({0, 1, 0, 1});
  bar->setPosition(100, 100);
  // A quarter turn makes the 100 by 10 bar upright, covering x 95 to 105 and y 50 to 150. So (100,
  // 140) is lit and (140, 100), which the unturned bar would cover, is not.
  bar->setRotation(90);
  auto* img = stage.add<Image>(std::shared_ptr<const PixelImage>(new PixelImage{2, 1, {0xFF0000FF, 0x0000FFFF}}), 40, 20);
  img->setPosition(40, 170);
  img->setXScale(-1);  // mirrored: blue on the left
  PixelImage px = frame(stage);
  EXPECT_TRUE(isRgb(rgb(px, 100, 140), 0, 255, 0));
  EXPECT_TRUE(isRgb(rgb(px, 140, 100), 0, 0, 0));
  // The picture spans x 20 to 60. Both probes sit 5 pixels from its outer edges, away from the
  // middle where its two pixels may blend.
  EXPECT_TRUE(isRgb(rgb(px, 25, 170), 0, 0, 255));
  EXPECT_TRUE(isRgb(rgb(px, 55, 170), 255, 0, 0));
}

TEST_F(SdlRendererTest, MaskClipsToItsAlpha) {
  // Left half opaque, right half transparent.
  writePng(content_.file("image/mask.png"), 100, 100, [](int x, int) { return x < 50 ? 0xFFFFFFFFu : 0xFFFFFF00u; });
  make(300, 300, 300, 300);
  Group stage;
  auto* r = stage.add<Rect>(200, 200);
  r->setFill({1, 0, 0, 1});
  r->setPosition(150, 150);
  r->setMask("content/image/mask.png");
  PixelImage img = frame(stage);
  // The mask is centred on the rect and covers 100 to 200 on both axes, opaque up to x 150. The
  // rect itself runs from 50 to 250, so the dark pixel at (150, 60) is the mask's doing.
  EXPECT_TRUE(isRgb(rgb(img, 120, 150), 255, 0, 0));  // inside, opaque half
  EXPECT_TRUE(isRgb(rgb(img, 150, 60), 0, 0, 0));     // beyond the mask's box
  if (software()) {
    EXPECT_TRUE(isRgb(rgb(img, 180, 150), 255, 0, 0)) << "software clips by the mask's box";
  } else {
    EXPECT_TRUE(isRgb(rgb(img, 180, 150), 0, 0, 0));  // transparent half hides
  }

  // A scaled and offset mask moves its window.
  r->setMaskScale(2, 1);
  // The mask is now 200 wide and centred on x 100: it covers 0 to 200 and is opaque up to 100. x
  // 60 was outside the old box and now shows. The height is unchanged, so y 70 stays hidden.
  r->setMaskX(-50);
  img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 60, 150), 255, 0, 0));
  EXPECT_TRUE(isRgb(rgb(img, 150, 70), 0, 0, 0));  // above the widened box
  if (!software()) {
    EXPECT_TRUE(isRgb(rgb(img, 150, 150), 0, 0, 0));  // its transparent half
  }
}

TEST_F(SdlRendererTest, MaskedGroupKeepsItsChildrensColours) {
  writePng(content_.file("image/round.png"), 40, 40, [](int x, int y) {
    int dx = x - 20, dy = y - 20;
    // An opaque black disc of radius 18. Black shows up any mixing of the mask's colour into the
    // result, where its alpha alone should count.
    return dx * dx + dy * dy < 18 * 18 ? 0x000000FFu : 0x00000000u;
  });
  make(100, 100, 100, 100);
  Group stage;
  auto* g = stage.add<Group>();
  g->setPosition(50, 50);
  auto* a = g->add<Rect>(100, 100);
  a->setFill({0, 0, 1, 1});
  auto* b = g->add<Rect>(10, 10);
  b->setFill({1, 1, 0, 0.5f});
  g->setMask("content/image/round.png");
  PixelImage img = frame(stage);
  // Half of (255, 255, 0) over (0, 0, 255) gives about 128 in each channel. Multiplying by the
  // mask's black would give zero.
  EXPECT_TRUE(isRgb(rgb(img, 50, 50), 128, 128, 128));  // half yellow over blue, not darkened
  EXPECT_TRUE(isRgb(rgb(img, 40, 40), 0, 0, 255));
  EXPECT_TRUE(isRgb(rgb(img, 90, 50), 0, 0, 0));
}

TEST_F(SdlRendererTest, CaptureOfAContentRectAtScaleTwoHasTwiceThePixels) {
  make(480, 320, 960, 640);
  Group stage;
  auto* r = stage.add<Rect>(50, 20);
  r->setFill({1, 1, 0, 1});
  r->setPosition(125, 110);
  renderer_->draw(stage);
  // The rectangle is given as minimum and maximum corners and matches the yellow rect exactly: 125
  // - 25 to 125 + 25 across and 110 - 10 to 110 + 10 down. 50 by 20 units at two pixels each make
  // 100 by 40, so the first and last pixels must both be yellow.
  Result<PixelImage> cap = renderer_->capture({100, 100, 150, 120});
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->width, 100);
  EXPECT_EQ(cap->height, 40);
  EXPECT_TRUE(isRgb(rgb(*cap, 0, 0), 255, 255, 0));
  EXPECT_TRUE(isRgb(rgb(*cap, 99, 39), 255, 255, 0));
  // Entirely outside the window: nothing to capture.
  EXPECT_FALSE(renderer_->capture({600, 0, 700, 10}));
}

TEST_F(SdlRendererTest, PicksTheHighResolutionFileAtScaleTwo) {
  writePng(content_.file("image/a.png"), 4, 4, [](int, int) { return 0xFF0000FFu; });
  writePng(content_.file("image/a@2x.png"), 8, 8, [](int, int) { return 0x0000FFFFu; });
  writePng(content_.file("image/only1x.png"), 4, 4, [](int, int) { return 0x00FF00FFu; });
  // The stage is built before either renderer and drawn by both, so the choice of file has to
  // follow the renderer's scale, not the moment the image was created.
  Group stage;
  auto* a = stage.add<Image>("content/image/a.png", 20, 20);
  a->setPosition(20, 20);
  auto* b = stage.add<Image>("content/image/only1x.png", 20, 20);
  b->setPosition(60, 20);

  make(100, 50, 100, 50);
  PixelImage low = frame(stage);
  EXPECT_TRUE(isRgb(rgb(low, 20, 20), 255, 0, 0));
  EXPECT_TRUE(isRgb(rgb(low, 60, 20), 0, 255, 0));

  // Destroys the old renderer first. The assignment in make() alone would create the new one while
  // the old still lives.
  renderer_.reset();
  make(100, 50, 200, 100);
  PixelImage high = frame(stage);
  EXPECT_TRUE(isRgb(rgb(high, 40, 40), 0, 0, 255));
  EXPECT_TRUE(isRgb(rgb(high, 120, 40), 0, 255, 0));  // no @2x file: the plain one
  // 20 units at scale two span pixels 20 to 60, so 65 is just below the picture.
  EXPECT_TRUE(isRgb(rgb(high, 40, 65), 0, 0, 0));     // drawn at its content size, not its file's
}

TEST_F(SdlRendererTest, AMissingImageDrawsAPlaceholderAndLogsOnce) {
  make(100, 100, 100, 100);
  Group stage;
  auto* img = stage.add<Image>("content/image/nothing-here.png", 80, 80);
  img->setPosition(50, 50);
  testing::internal::CaptureStderr();
  PixelImage first = frame(stage);
  // Marks the frame dirty so that the log is checked over a second requested draw as well as the
  // first.
  markFrameDirty();
  frame(stage);
  std::string log = testing::internal::GetCapturedStderr();
  int magenta = 0;
  for (int y = 10; y < 90; ++y)
    for (int x = 10; x < 90; ++x)
      if (rgb(first, x, y).r > 200 && rgb(first, x, y).g < 50 && rgb(first, x, y).b > 200) ++magenta;
  // The box holds 80 * 80 = 6400 pixels. About a sixth of them is enough, so the placeholder need
  // not be solid magenta.
  EXPECT_GT(magenta, 1000);
  std::size_t mentions = 0;
  for (std::size_t at = log.find("missing image"); at != std::string::npos; at = log.find("missing image", at + 1))
    ++mentions;
  EXPECT_EQ(mentions, 1u);
}

TEST_F(SdlRendererTest, TextDrawsInsideItsBounds) {
  make(200, 100, 200, 100);
  Group stage;
  auto* t = stage.add<Text>("Hello", "NoSuchFont", 24);
  t->setColor({1, 1, 1, 1});
  t->setPosition(100, 50);
  testing::internal::CaptureStderr();
  PixelImage img = frame(stage);
  testing::internal::GetCapturedStderr();
  Bounds b = t->contentBounds();
  int lit = 0, outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      // Counts pixels brighter than half, so faint smoothed edges are left out of both totals.
      bool on = rgb(img, x, y).r > 128;
      bool in = b.contains({static_cast<float>(x), static_cast<float>(y)});
      lit += on && in;
      outside += on && !in;
    }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(outside, 0);
}

TEST_F(SdlRendererTest, AFrameRedrawsOnlyTheBoxOfWhatChanged) {
  make(400, 200, 800, 400);  // two pixels a unit
  Group stage;
  // A white backdrop over the whole stage. It lies under the word and the dot, so a partial redraw
  // has to paint it again inside the damaged box.
  stage.add<Rect>(400, 200)->setPosition(200, 100);
  auto* word = stage.add<Text>("word", "NoSuchFont", 20);
  word->setPosition(100, 50);
  auto* dot = stage.add<Circle>(10);
  dot->setFill({0, 0, 1, 1});
  dot->setPosition(300, 150);
  testing::internal::CaptureStderr();
  frame(stage);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(renderer_->stats().redrawnPixels, 800u * 400u) << "a new stage is drawn whole";

  const Bounds w = word->contentBounds();
  // The largest box allowed: two pixels a unit, the region's margin on both sides, and 2 more for
  // rounding outwards. A word of 50 by 20 units with margin m may cost (100 + 2m + 2) * (40 + 2m +
  // 2) pixels.
  const double wordPixels = (w.width() * 2 + 2 * DamageRegion::kMargin + 2) * (w.height() * 2 + 2 * DamageRegion::kMargin + 2);
  // Changing alpha leaves the word where it was, so its old and new boxes coincide and one box's
  // area is a fair limit.
  word->setAlpha(0.5f);
  PixelImage faded = frame(stage);
  EXPECT_GT(renderer_->stats().redrawnPixels, 0u);
  EXPECT_LE(static_cast<double>(renderer_->stats().redrawnPixels), wordPixels);
  EXPECT_TRUE(isRgb(rgb(faded, 600, 300), 0, 0, 255)) << "the dot's colour is kept, not redrawn";

  frame(stage);
  EXPECT_EQ(renderer_->stats().redrawnPixels, 0u) << "nothing changed";

  dot->setFill({0, 1, 0, 1});
  // The window shrinks to one pixel a unit, so the dot moves from pixel (600, 300) to (300, 150).
  // Its new fill is drawn as part of the same full redraw.
  renderer_->resize(400, 200);
  PixelImage resized = frame(stage);
  EXPECT_EQ(renderer_->stats().redrawnPixels, 400u * 200u) << "a new window size is drawn whole";
  EXPECT_TRUE(isRgb(rgb(resized, 300, 150), 0, 255, 0));
  EXPECT_TRUE(isRgb(rgb(resized, 20, 20), 255, 255, 255));
}

TEST_F(SdlRendererTest, ShapesEndingOneDamagedBoxAreDrawnInThatBox) {
  // Each rect is the last thing drawn in its own box: its triangles must be sent before the
  // next box's clip is set.
  make(200, 100, 200, 100);
  Group stage;
  auto* left = stage.add<Rect>(20, 20);
  left->setPosition(20, 50);
  auto* right = stage.add<Rect>(20, 20);
  right->setPosition(180, 50);
  for (Rect* r : {left, right}) r->setFill({1, 0, 0, 1});
  frame(stage);
  for (Rect* r : {left, right}) r->setFill({0, 1, 0, 1});
  PixelImage img = frame(stage);
  // An ASSERT, because a whole redraw has no second box and the colour checks below would then
  // pass without testing anything.
  ASSERT_LT(renderer_->stats().redrawnPixels, 200u * 100u) << "two boxes, not a whole redraw";
  // If the left rect's triangles were still waiting when the right box's clip was set, they would
  // be clipped away and this pixel would not turn green.
  EXPECT_TRUE(isRgb(rgb(img, 20, 50), 0, 255, 0));
  EXPECT_TRUE(isRgb(rgb(img, 180, 50), 0, 255, 0));
}

TEST_F(SdlRendererTest, TheFullRedrawSwitchDrawsEveryFrameWhole) {
  setenv("PEBBLE_FULL_REDRAW", "1", 1);
  make(100, 100, 100, 100);
  // Cleared once the renderer exists, so the switch has to be read while it is being made. This
  // also keeps it from reaching later tests in the process.
  unsetenv("PEBBLE_FULL_REDRAW");
  Group stage;
  auto* r = stage.add<Rect>(10, 10);
  frame(stage);
  r->setX(20);
  frame(stage);
  // The moved 10 by 10 rect damages only a small part of the stage, so a count of 10,000 shows
  // that the switch is at work.
  EXPECT_EQ(renderer_->stats().redrawnPixels, 100u * 100u);
}

TEST_F(SdlRendererTest, ScrollViewClipsItsContentToItsBox) {
  make(200, 100, 200, 100);
  Group stage;
  auto* view = stage.add<ScrollView>(100, 50);
  view->setPosition(100, 50);
  auto* wide = view->content().add<Rect>(400, 50);
  wide->setFill({0, 1, 1, 1});
  wide->setPosition(200, 25);
  PixelImage img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 100, 50), 0, 255, 255));
  EXPECT_TRUE(isRgb(rgb(img, 149, 50), 0, 255, 255));
  // The view spans x 50 to 150. The 400 wide rect would go on past 160 if it were not clipped.
  EXPECT_TRUE(isRgb(rgb(img, 160, 50), 0, 0, 0));
  EXPECT_TRUE(isRgb(rgb(img, 100, 15), 0, 0, 0));
}

TEST_F(SdlRendererTest, CachedGroupShowsAppendsAndRebuildsOnOtherChanges) {
  make(200, 100, 200, 100);
  Group stage;
  auto* host = stage.add<Group>();
  auto* paint = host->add<Group>();
  paint->setCacheAsBitmap(true);
  auto* first = paint->add<Circle>(5);
  first->setFill({1, 0, 0, 1});
  first->setPosition(20, 50);
  auto* line = paint->add<Polyline>(Point{40, 20}, Point{60, 20});
  line->setStroke({0, 1, 0, 1}, 6);
  PixelImage img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 20, 50), 255, 0, 0));
  EXPECT_TRUE(isRgb(rgb(img, 50, 20), 0, 255, 0));

  auto* later = paint->add<Circle>(5);  // appended: drawn into the cache
  later->setFill({0, 0, 1, 1});
  later->setPosition(100, 50);
  // The new segment runs from (60, 20) to (60, 80), so (60, 60) is lit only if the growth of an
  // already cached line reaches the cache.
  line->append({60, 80});  // a new segment of a line already cached
  img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 20, 50), 255, 0, 0));
  EXPECT_TRUE(isRgb(rgb(img, 100, 50), 0, 0, 255));
  EXPECT_TRUE(isRgb(rgb(img, 60, 60), 0, 255, 0));

  first->setFill({1, 1, 1, 1});  // not an append: the cache is rebuilt
  img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 20, 50), 255, 255, 255));

  // The move is made on the parent, not on the cached group itself. The circle goes from x 20 to
  // 20 + 50 = 70, and its old place must be cleared.
  host->setX(50);  // moving the group moves the picture without redrawing its children
  img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 70, 50), 255, 255, 255));
  EXPECT_TRUE(isRgb(rgb(img, 20, 50), 0, 0, 0));

  auto* outside = paint->add<Circle>(5);  // lands beyond what the cache covered
  outside->setFill({1, 0, 1, 1});
  // In the group's own coordinates its children so far lie to the right of x 0, so -30 is new
  // ground. With the host at 50 it appears on screen at x 20.
  outside->setPosition(-30, 50);
  img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 20, 50), 255, 0, 255));
}

TEST_F(SdlRendererTest, ALineAfterACachedGroupInsideAnotherGrowsInTheOuterCache) {
  make(200, 100, 200, 100);
  Group stage;
  auto* outer = stage.add<Group>();
  outer->setCacheAsBitmap(true);
  auto* inner = outer->add<Group>();
  inner->setCacheAsBitmap(true);
  inner->add<Circle>(5)->setPosition(20, 50);
  auto* line = outer->add<Polyline>(Point{40, 20}, Point{60, 20});
  line->setStroke({0, 1, 0, 1}, 6);
  frame(stage);
  // The line follows a group with a cache of its own, and its growth must still land in the outer
  // cache. The first frame left (60, 60) empty, so a stale picture would fail the check.
  line->append({60, 80});
  PixelImage img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 60, 60), 0, 255, 0));
}

TEST_F(SdlRendererTest, ARotatedMaskInsideAMaskedGroupHidesEverythingOutsideItsTurnedBox) {
  // Opaque left half; the group's own mask is opaque everywhere. The turned mask needs two layers
  // of its own while the group's layer is in use.
  writePng(content_.file("image/half.png"), 40, 40, [](int x, int) { return x < 20 ? 0xFFFFFFFFu : 0xFFFFFF00u; });
  writePng(content_.file("image/all.png"), 200, 200, [](int, int) { return 0xFFFFFFFFu; });
  make(200, 200, 200, 200);
  // The skip comes after make() because the driver's name is known only from a live renderer.
  if (software()) GTEST_SKIP() << "the software renderer clips by boxes only";
  Group stage;
  auto* g = stage.add<Group>();
  g->setPosition(100, 100);
  g->setMask("content/image/all.png");
  auto* r = g->add<Rect>(100, 100);
  r->setFill({0, 1, 0, 1});
  r->setRotation(90);  // the mask's opaque half now lies above the centre
  r->setMask("content/image/half.png");
  PixelImage img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 100, 90), 0, 255, 0));   // opaque half, turned up
  EXPECT_TRUE(isRgb(rgb(img, 100, 110), 0, 0, 0));    // transparent half, turned down
  // The mask is 40 by 40 and covers 80 to 120, while the rect runs from 50 to 150. y 70 is inside
  // the rect and above the mask.
  EXPECT_TRUE(isRgb(rgb(img, 100, 70), 0, 0, 0));     // the rect goes on, its mask does not
  EXPECT_TRUE(isRgb(rgb(img, 70, 90), 0, 0, 0));

  r->setRotation(45);  // corners of the mask's box no longer cover its area
  img = frame(stage);
  EXPECT_TRUE(isRgb(rgb(img, 92, 92), 0, 255, 0));
  EXPECT_TRUE(isRgb(rgb(img, 108, 108), 0, 0, 0));
  // From the centre this is (-18, 18). Turned back by 45 degrees it becomes about (0, 25.5),
  // beyond the mask's half height of 20. The turned box's bounds reach about 28.3 each way, so
  // clipping by bounds alone would let it show.
  EXPECT_TRUE(isRgb(rgb(img, 82, 118), 0, 0, 0));  // inside the turned box's bounds, outside the box
}

TEST_F(SdlRendererTest, HeadlessFramesLetGoOfWhatTheyDrewWith) {
  make(64, 64, 256, 256);
  Group stage;
  auto* r = stage.add<Rect>(64, 64);
  r->setPosition(32, 32);
  // Every frame a new picture: each texture is destroyed after its frame, so nothing should pile up.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      auto px = std::make_shared<PixelImage>();
      px->width = px->height = 256;
      px->rgba.assign(256 * 256, 0xFF000000u | static_cast<std::uint32_t>(i));
      auto* img = stage.add<Image>(std::shared_ptr<const PixelImage>(px), 64, 64);
      img->setPosition(32, 32);
      renderer_->draw(stage);
      // Taking the image off the stage and resetting px drops the test's own hold on the pixels
      // before the next round.
      img->removeSelf();
      px.reset();
    }
    // One more draw without any picture, so that the last texture can be let go before anything is
    // measured.
    renderer_->draw(stage);
  };
  // A warm-up, so that memory set up once during the first frames is not taken for growth.
  frames(20);
  const double before = heapBytes();
  frames(200);  // 50 MB of textures all told
  // 200 pictures of 256 * 256 * 4 bytes come to about 52 MB. The limit of 12 MB equals roughly 46
  // of them, which leaves room for noise but not for keeping them all.
  EXPECT_LT(heapBytes() - before, 12e6);
  EXPECT_EQ(renderer_->stats().pixelTextures, 0u);
}

TEST_F(SdlRendererTest, FilesNoLiveImageUsesGoBeyondTheIdleBudgetAndUsedOnesStay) {
  // A decoded file takes 262,144 bytes and the idle budget holds three. Each screen below uses
  // four, so leaving one always puts more idle bytes on the books than the budget allows.
  constexpr std::size_t kFile = 256 * 256 * 4, kBudget = 3 * kFile;
  auto file = [&](int i) { return "image/f" + std::to_string(i) + ".png"; };
  for (int i = 0; i < 40; ++i)
    writePng(content_.file(file(i)), 256, 256, [i](int, int) { return 0x000000FFu | (static_cast<std::uint32_t>(i) << 8); });
  writePng(content_.file("image/kept.png"), 256, 256, [](int, int) { return 0xFF00FFFFu; });
  make(100, 100, 100, 100, Scaling::Letterbox, kBudget);
  // The renderer's own picture of the frame, 40,000 bytes, is allowed for in the texture total.
  const std::size_t frameBytes = 100 * 100 * 4;
  Group stage;
  auto* kept = stage.add<Image>("content/image/kept.png", 10, 10);  // used, never drawn
  kept->setVisible(false);
  // Ten screens of four pictures each, visited and left.
  for (int screen = 0; screen < 10; ++screen) {
    auto* g = stage.add<Group>();
    for (int i = 0; i < 4; ++i) g->add<Image>("content/" + file(screen * 4 + i), 50, 50)->setPosition(50, 50);
    frame(stage);
    g->removeSelf();
    frame(stage);
    RenderStats st = renderer_->stats();
    // The extra kFile is for kept.png: a live image uses it, so it does not count as idle even
    // while hidden.
    EXPECT_LE(st.textureBytes, frameBytes + kBudget + kFile) << "after screen " << screen;
  }
  // The file a live image uses is still there: showing it needs no decoding.
  EXPECT_EQ(renderer_->stats().pendingDecodes, 0u);
  kept->setVisible(true);
  // draw() and not frame(): reading pixels back would wait for a decode and hide that one had been
  // needed.
  renderer_->draw(stage);
  EXPECT_FALSE(frameDirty());
  // A screen just left comes back from the cache; one left long ago is decoded again.
  stage.add<Image>("content/" + file(39), 50, 50);
  // File 39 was on the last screen left and is still cached. The count is read before any draw,
  // since adding an image is enough to request its file, as the 1 for file 0 below shows.
  EXPECT_EQ(renderer_->stats().pendingDecodes, 0u);
  stage.add<Image>("content/" + file(0), 50, 50);
  EXPECT_EQ(renderer_->stats().pendingDecodes, 1u);
  // Reading the frame back waits for file 0, which brings the count to zero again.
  frame(stage);
  EXPECT_EQ(renderer_->stats().pendingDecodes, 0u);
}

TEST_F(SdlRendererTest, AnImageStillBeingDecodedIsLeftOutUntilItLands) {
  if (ImageDecoder::decodesInline()) GTEST_SKIP() << "this build decodes on the asking thread";
  // A pipe holds the decoder until the test writes into it.
  const std::string pipe = content_.file("image/slow.png");
  std::filesystem::create_directories(content_.file("image"));
  // A decoder opening a named pipe blocks until a writer comes, which keeps the decode pending for
  // as long as the test needs.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  make(100, 100, 100, 100);
  Group stage;
  auto* r = stage.add<Rect>(20, 20);
  r->setFill({0, 0, 1, 1});
  r->setPosition(20, 20);
  auto* img = stage.add<Image>("content/image/slow.png", 40, 40);
  img->setPosition(70, 70);
  // frame() would hang here: it reads pixels back, which waits for a decode that cannot finish
  // until the pipe is fed further down.
  renderer_->draw(stage);
  EXPECT_EQ(renderer_->stats().pendingDecodes, 1u);
  EXPECT_TRUE(frameDirty()) << "the frame must come again when the picture lands";
  // Nothing has landed yet, so this draw too must leave the frame dirty, or the picture would
  // never be shown once it arrives.
  renderer_->draw(stage);
  EXPECT_TRUE(frameDirty());

  // Capturing starts before the pipe is fed, so the message about the failed decode cannot slip
  // out early.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(feedPipe(pipe, "not a picture"));
  PixelImage done = *renderer_->readPixels();  // waits for the decode and draws the frame whole
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(frameDirty());
  EXPECT_EQ(renderer_->stats().pendingDecodes, 0u);
  EXPECT_TRUE(isRgb(rgb(done, 20, 20), 0, 0, 255));
  // Looks at the centre of the image's box with looser limits than isRgb(), since only a magenta
  // tint is expected.
  Rgb at = rgb(done, 70, 70);
  EXPECT_TRUE(at.r > 100 && at.b > 100) << "the unreadable file shows the placeholder";
  EXPECT_NE(log.find("missing image content/image/slow.png"), std::string::npos);
}

}  // namespace
}  // namespace plat
