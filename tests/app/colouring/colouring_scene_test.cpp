// Painting by touch phases, colours, eraser, clear and saving on the headless colouring screen.

#include "app/colouring/colouring_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/shell/globals.h"
#include "platform/media/camera/camera.h"
#include "platform/media/photos/photo_library.h"
#include "platform/media/photos/pixel_image.h"
#include "platform/render/renderer.h"
#include "tests/app/colouring/colouring_fixture.h"

namespace app::colouring {
namespace {

using plat::Phase;
using testing::ColouringTest;

// Colours are compared with exact equality, so a swatch's whole numbers are scaled to the range 0
// to 1 here: 255 gives 1 and 51 would give 0.2.
plat::Color fraction(std::array<int, 3> rgb) { return {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1}; }

// These tests rely on the order of painting: a touch that begins on the picture adds a dot and
// then a line, each move inside it adds a dot and a point to that line, and the end adds a last
// dot. The indices passed to dot() and line() count in that order, with the oldest object at 0.
class PaintTest : public ColouringTest {
 protected:
  void SetUp() override {
    launch();
    bounds_ = screen().pictureBounds();
    mid_ = centre(*ui().Image_1);
  }
  // The paint objects as made, bottom first.
  std::vector<const plat::DisplayObject*> objects() {
    std::vector<const plat::DisplayObject*> out;
    for (std::size_t i = 0; i < paint().numChildren(); ++i) out.push_back(&paint().child(i));
    return out;
  }
  const plat::Circle& dot(std::size_t i) {
    // The kind is tested before the cast, with EXPECT since ASSERT cannot be used in a function
    // that returns a value.
    EXPECT_EQ(paint().child(i).kind(), plat::Kind::Circle) << i;
    return static_cast<const plat::Circle&>(paint().child(i));
  }
  const plat::Polyline& line(std::size_t i) {
    EXPECT_EQ(paint().child(i).kind(), plat::Kind::Polyline) << i;
    return static_cast<const plat::Polyline&>(paint().child(i));
  }
  static void expectAt(const plat::DisplayObject& o, plat::Point p) {
    EXPECT_NEAR(o.x(), p.x, 1e-3);
    EXPECT_NEAR(o.y(), p.y, 1e-3);
  }
  static void expectPoints(const plat::Polyline& l, std::vector<plat::Point> want) {
    // Stops this helper when the counts differ, since the loop indexes both lists; the calling
    // test goes on.
    ASSERT_EQ(l.points().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(l.points()[i].x, want[i].x, 1e-3) << i;
      EXPECT_NEAR(l.points()[i].y, want[i].y, 1e-3) << i;
    }
  }
  plat::Bounds bounds_;
  plat::Point mid_;
};

TEST_F(PaintTest, ATapLeavesOneRoundDotOfTheWidth) {
  app_->rt->tap(mid_.x, mid_.y);
  ASSERT_EQ(paint().numChildren(), 3u);
  expectAt(dot(0), mid_);
  // The line starts with the same point twice, so it already has a segment before the finger
  // moves; the end adds a dot but no third point.
  expectPoints(line(1), {mid_, mid_});
  expectAt(dot(2), mid_);
  EXPECT_EQ(dot(0).radius(), 12.5f / 2);
  EXPECT_EQ(line(1).width(), 12.5f);
  EXPECT_EQ(dot(0).fill(), fraction({20, 177, 76}));
  EXPECT_EQ(dot(0).strokeWidth(), 0);
  EXPECT_EQ(line(1).color(), fraction({20, 177, 76}));
  EXPECT_FALSE(screen().strokeOpen());
}

TEST_F(PaintTest, OnlyPointsStrictlyInsideThePictureBoundsPaint) {
  // Straight to the picture's handler: its edges are masked out, so no finger gets there.
  auto send = [&](Phase phase, float x, float y) {
    plat::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    ui().Image_1->dispatchTouch(e);
  };
  const plat::Bounds& b = bounds_;
  const plat::Point edges[] = {{b.xMin, mid_.y}, {b.xMax, mid_.y}, {mid_.x, b.yMin}, {mid_.x, b.yMax}};
  // Four edges with three phases each make twelve events, and even an end on an edge leaves no
  // dot.
  for (const plat::Point& p : edges)
    for (Phase phase : {Phase::Began, Phase::Moved, Phase::Ended}) send(phase, p.x, p.y);
  EXPECT_EQ(paint().numChildren(), 0u);
  EXPECT_FALSE(screen().strokeOpen());
  send(Phase::Began, b.xMin + 0.01f, b.yMax - 0.01f);
  EXPECT_EQ(paint().numChildren(), 2u);
  send(Phase::Ended, b.xMax, mid_.y);  // on the edge: ignored, the stroke stays open
  EXPECT_TRUE(screen().strokeOpen());
}

TEST_F(PaintTest, AStrokeThatLeavesAndComesBackIsJoinedByOneStraightSegment) {
  const plat::Point a{mid_.x - 40, mid_.y}, b{mid_.x - 20, mid_.y + 10}, c{mid_.x + 30, mid_.y - 5};
  touch(Phase::Began, a.x, a.y);
  touch(Phase::Moved, b.x, b.y);
  // These two moves add neither dots nor points, so the line goes straight from b to c.
  touch(Phase::Moved, bounds_.xMax + 30, mid_.y);  // off the picture, over the bar's side
  touch(Phase::Moved, bounds_.xMax + 40, mid_.y + 20);
  touch(Phase::Moved, c.x, c.y);
  touch(Phase::Ended, c.x, c.y);
  // began: dot, line; two moves inside: a dot each; the end: a dot.
  ASSERT_EQ(paint().numChildren(), 5u);
  expectAt(dot(0), a);
  // The end at c repeats the last move's place: it adds a dot but no point, hence five objects and
  // four points.
  expectPoints(line(1), {a, a, b, c});
  expectAt(dot(2), b);
  expectAt(dot(3), c);
  expectAt(dot(4), c);
}

TEST_F(PaintTest, ATouchEndingOffThePictureLeavesItsStrokeOpenForTheNextTouchToContinue) {
  const plat::Point a{mid_.x, mid_.y}, b{mid_.x + 20, mid_.y}, d{mid_.x - 30, mid_.y + 30};
  touch(Phase::Began, a.x, a.y);
  touch(Phase::Moved, b.x, b.y);
  touch(Phase::Ended, 20, 300);  // over the bar
  EXPECT_EQ(paint().numChildren(), 3u) << "no end dot";
  EXPECT_TRUE(screen().strokeOpen());
  // A new touch that begins on the background and moves onto the picture goes on with the stroke.
  touch(Phase::Began, 20, 150);
  // As the stroke is still open, this move adds d to the old line, although this touch did not
  // begin on the picture.
  touch(Phase::Moved, d.x, d.y);
  touch(Phase::Ended, d.x, d.y);
  ASSERT_EQ(paint().numChildren(), 5u);
  expectPoints(line(1), {a, a, b, d});
  expectAt(dot(3), d);
  expectAt(dot(4), d);
  EXPECT_FALSE(screen().strokeOpen());
  // With no stroke open, a touch that begins off the picture and moves onto it paints nothing.
  touch(Phase::Began, 20, 150);
  touch(Phase::Moved, a.x, a.y);
  touch(Phase::Moved, b.x, b.y);
  EXPECT_EQ(paint().numChildren(), 5u);
  touch(Phase::Ended, b.x, b.y);
  EXPECT_EQ(paint().numChildren(), 6u) << "its end on the picture still leaves a dot";
}

TEST_F(PaintTest, DotsTakeTheWidthOfTheirMomentAndALineKeepsItsOwn) {
  slideTo(20);
  // The slider sets lineWidth, and a dot's radius is half of it: 4 here gives 2.
  ASSERT_DOUBLE_EQ(app_->shell->GTable.lineWidth, 4);
  touch(Phase::Began, mid_.x, mid_.y);
  EXPECT_EQ(dot(0).radius(), 2);
  EXPECT_EQ(line(1).width(), 4);
  // The width changes mid-stroke (a second finger on the slider is the same as a set width).
  app_->shell->GTable.lineWidth = 20;
  touch(Phase::Moved, mid_.x + 10, mid_.y);
  EXPECT_EQ(dot(2).radius(), 10);
  EXPECT_EQ(line(1).width(), 4);
  EXPECT_EQ(line(1).points().size(), 3u);
}

TEST_F(PaintTest, PaintGoesIntoItsCachedLayerAsAppendsThatRedrawNothingElse) {
  // Read before painting, to be compared after 23 objects from the stroke (dot, line, 20 move
  // dots, end dot) and 3 from the tap, 26 in all.
  const unsigned long version = paint().structureVersion();
  touch(Phase::Began, mid_.x, mid_.y);
  for (int i = 1; i <= 20; ++i) touch(Phase::Moved, mid_.x + i, mid_.y + i);
  touch(Phase::Ended, mid_.x + 20, mid_.y + 20);
  app_->tap(*ui().Color[2]);
  app_->rt->tap(mid_.x - 5, mid_.y);
  EXPECT_EQ(paint().numChildren(), 26u);
  EXPECT_EQ(paint().structureVersion(), version) << "a change inside the layer would redraw all of it";
  EXPECT_FALSE(paint().isHitTestable()) << "touches need not visit every dot";
}

TEST_F(PaintTest, SwatchesEraserAndTheBrushTip) {
  const plat::Image* firstTip = ui().Paintnob;
  // Measured before the tap, because choosing a swatch puts a new image in place of this one.
  const plat::Point tipAt = centre(*firstTip);
  app_->tap(*ui().Color[3]);
  EXPECT_EQ(screen().colour(), (std::array<int, 3>{168, 10, 13}));
  const plat::Image& tip = *ui().Paintnob;
  EXPECT_EQ(tip.path(), "content/image/coloring/4.png");
  EXPECT_EQ(tip.width(), 23);
  EXPECT_EQ(tip.height(), 38);
  EXPECT_EQ(tip.xScale(), 1) << "exchanged tips are unscaled";
  EXPECT_NEAR(centre(tip).x, tipAt.x, 1e-3);
  EXPECT_NEAR(centre(tip).y, tipAt.y, 1e-3);
  EXPECT_EQ(ui().group->indexOf(tip), ui().group->numChildren() - 1);
  app_->rt->tap(mid_.x, mid_.y);
  EXPECT_EQ(dot(0).fill(), fraction({168, 10, 13}));

  app_->tap(*ui().Eraser);
  EXPECT_EQ(screen().colour(), kEraserRgb);
  EXPECT_EQ(ui().Paintnob, &tip) << "the eraser leaves the tip showing the last swatch";
  app_->rt->tap(mid_.x, mid_.y);
  // Each tap leaves three objects, so the second tap's dot and line are 3 and 4, and the third tap
  // starts at 6.
  EXPECT_EQ(dot(3).fill(), (plat::Color{1, 1, 1, 1}));
  EXPECT_EQ(line(4).color(), (plat::Color{1, 1, 1, 1}));

  app_->tap(*ui().Color[6]);
  app_->rt->tap(mid_.x, mid_.y);
  EXPECT_EQ(dot(6).fill(), fraction({188, 70, 156}));
  EXPECT_EQ(ui().Paintnob->path(), "content/image/coloring/7.png");
  // The brush and its tip only show the colour.
  app_->tap(*ui().Pen);
  app_->tap(*ui().Paintnob);
  EXPECT_EQ(screen().colour(), (std::array<int, 3>{188, 70, 156}));
  EXPECT_EQ(app_->scene(), kColouringScene);
}

TEST_F(PaintTest, ClearEmptiesThePaintAndKeepsColourWidthAndAnOpenStroke) {
  app_->tap(*ui().Color[1]);
  slideTo(100);
  touch(Phase::Began, mid_.x, mid_.y);
  touch(Phase::Moved, mid_.x + 10, mid_.y);
  touch(Phase::Ended, 20, 300);  // off the picture: the stroke stays open
  // Kept for comparing addresses alone: the clear replaces the group it points to, so nothing may
  // be read through it afterwards.
  const plat::Group* old = &paint();
  app_->tap(*ui().Clear);
  ASSERT_NE(&paint(), old);
  EXPECT_EQ(paint().numChildren(), 0u);
  EXPECT_TRUE(paint().cacheAsBitmap());
  EXPECT_EQ(ui().colorGroup.group->indexOf(paint()), 1u) << "above the drawing area, below the picture";
  EXPECT_EQ(screen().colour(), (std::array<int, 3>{255, 213, 39}));
  EXPECT_DOUBLE_EQ(app_->shell->GTable.lineWidth, 25);
  EXPECT_EQ(ui().Image_1->path(), "content/image/coloring/image_1.png");
  EXPECT_EQ(screen().currentLine(), nullptr);
  // The stroke still open goes on with a new line from its next point.
  const plat::Point next{mid_.x + 20, mid_.y};
  touch(Phase::Began, 20, 150);
  touch(Phase::Moved, next.x, next.y);
  ASSERT_EQ(paint().numChildren(), 2u);
  // The new line takes next twice as its start and once more as the move. There is no start dot,
  // so the line is at 0 and the move's dot at 1, the reverse of a stroke that begins on the
  // picture.
  expectPoints(line(0), {next, next, next});
  EXPECT_EQ(line(0).color(), fraction({255, 213, 39}));
  EXPECT_EQ(line(0).width(), 25);
  EXPECT_EQ(dot(1).radius(), 12.5f);
}

// Does not launch in a SetUp: a test may need another device, or a file in the folder before the
// app starts.
class SaveTest : public ColouringTest {
 protected:
  std::size_t pictures() {
    std::error_code ec;
    std::size_t n = 0;
    // With an error code, a folder that does not exist gives an end iterator instead of an
    // exception, and the count stays 0.
    for (auto it = std::filesystem::directory_iterator(app_->rt->photos().folder(), ec);
         !ec && it != std::filesystem::directory_iterator(); ++it)
      ++n;
    return n;
  }
  float popup() { return ui().Popup_pad->alpha(); }
};

TEST_F(SaveTest, TwoSavesStoreTwoPicturesAndThePopupHidesOneSecondAfterTheFirst) {
  launch();
  app_->tap(*ui().Save);
  EXPECT_EQ(popup(), 1);
  EXPECT_EQ(ui().Saved->alpha(), 1);
  EXPECT_EQ(pictures(), 1u);
  app_->step(600);
  app_->tap(*ui().Save);
  EXPECT_EQ(pictures(), 2u) << "never overwriting the first";
  app_->step(380);  // 980 ms after the first save
  EXPECT_EQ(popup(), 1);
  // Had the second save restarted the delay, the popup would stay until 1600 ms; instead it is
  // gone at 1020 ms.
  app_->step(40);
  EXPECT_EQ(popup(), 0);
  EXPECT_EQ(ui().Saved->alpha(), 0);
  EXPECT_FALSE(screen().popupShowing());
  app_->step(1000);  // the second save started no timer of its own
  EXPECT_EQ(popup(), 0);
  app_->tap(*ui().Save);
  EXPECT_EQ(popup(), 1) << "a new series shows the popup again";
}

TEST_F(SaveTest, LeavingWhileThePopupShowsCancelsItAndTheNextVisitStartsClean) {
  launch();
  const plat::Point mid = centre(*ui().Image_1);
  app_->rt->tap(mid.x, mid.y);
  app_->tap(*ui().Color[4]);
  app_->tap(*ui().Save);
  app_->tap(*ui().Back);
  EXPECT_EQ(app_->scene(), slidercolor::kSliderColorScene);
  app_->settle();
  // Twice the popup's one second, so a hide timer left behind would have run out here.
  app_->step(2000);  // under the sanitizers a timer touching the gone popup would show
  open();
  EXPECT_EQ(popup(), 0);
  EXPECT_EQ(paint().numChildren(), 0u);
  EXPECT_EQ(screen().colour(), (std::array<int, 3>{20, 177, 76}));
  EXPECT_FALSE(screen().strokeOpen());
}

TEST_F(SaveTest, TheSavedPictureHoldsExactlyTheDrawingAreaWithTheLogoInItsCorner) {
  launch({"iPhone3,1", 960, 640});  // 480 x 320 content at two pixels a unit
  // A radius of 12.5 around a centre 3 units inside the picture reaches 9.5 units beyond its left
  // edge, which is why the sample 6 units outside must be green.
  app_->shell->GTable.lineWidth = 25;
  const plat::Bounds pic = screen().pictureBounds();
  const float y = (pic.yMin + pic.yMax) / 2;
  // A dot whose left half spills past the picture's box into the white of the drawing area.
  app_->rt->tap(pic.xMin + 3, y);
  app_->step(1000.0 / 60);
  // The frame is read before saving, because the save shows the popup, and after a step of a
  // sixtieth of a second that lets the new paint be drawn.
  plat::Result<plat::PixelImage> frame = app_->rt->renderer().readPixels();
  ASSERT_TRUE(frame);
  app_->tap(*ui().Save);
  const std::vector<std::string> files = app_->rt->photos().list().valueOr({});
  ASSERT_EQ(files.size(), 1u);
  std::shared_ptr<plat::PixelImage> saved = plat::loadImageDefensively(files[0]).valueOr(nullptr);
  ASSERT_TRUE(saved);

  const plat::Bounds area = ui().colorGroup.rect->contentBounds();  // 77..403 x 22.8..246
  // The area is 326 x 223.2 units: 326 x 2 = 652 pixels wide, and 223.2 x 2 = 446.4 gives 446
  // high.
  EXPECT_EQ(saved->width, 652);
  EXPECT_EQ(saved->height, 446);
  // The top edge, 22.8 x 2 = 45.6, rounds to 46.
  const int x0 = 154, y0 = 46;  // the area's top left corner in window pixels
  int differing = 0;
  // The lowest byte is alpha; setting it to 0xff on both sides leaves only the colours to compare.
  for (int py = 0; py < saved->height; ++py)
    for (int px = 0; px < saved->width; ++px)
      if ((saved->at(px, py) | 0xff) != (frame->at(x0 + px, y0 + py) | 0xff)) ++differing;
  EXPECT_EQ(differing, 0) << "the picture is the frame's pixels inside the drawing area, without the popup";

  auto pixelAt = [&](float cx, float cy) {
    // Turns content units into pixels of the saved picture: 20 units right of the area's edge is
    // column 40.
    return saved->at(static_cast<int>((cx - area.xMin) * 2), static_cast<int>((cy - area.yMin) * 2)) | 0xff;
  };
  constexpr std::uint32_t kWhite = 0xffffffff;
  const std::uint32_t green = 0x14b14cff;  // swatch 1: 20, 177, 76
  EXPECT_EQ(pixelAt(area.xMin + 20, y), kWhite) << "the drawing area's white";
  EXPECT_EQ(pixelAt(pic.xMin - 6, y), green) << "the paint";
  // The logo in the top right corner; the same place on the left is bare white.
  int logoPixels = 0, leftPixels = 0;
  // Samples 41 x 21 = 861 points around the logo's centre; more than 200 must differ from white,
  // while the mirrored ones on the left must be white without exception.
  for (float dy = -10; dy <= 10; dy += 1)
    for (float dx = -20; dx <= 20; dx += 1) {
      logoPixels += pixelAt(area.xMax - 36.4f + dx, area.yMin + 22.1f + dy) != kWhite;
      leftPixels += pixelAt(area.xMin + 36.4f + dx, area.yMin + 22.1f + dy) != kWhite;
    }
  EXPECT_GT(logoPixels, 200);
  EXPECT_EQ(leftPixels, 0);
}

TEST_F(SaveTest, AnUnwritablePicturesFolderSavesNothingAndThePopupSaysSo) {
  // Written before launch, so that a plain file already holds the folder's name when the app
  // starts and the folder cannot be made.
  docs_.write("pictures", "a file where the folder should be");
  launch();
  app_->tap(*ui().Save);
  EXPECT_EQ(popup(), 1);
  EXPECT_EQ(ui().NotSaved->alpha(), 1);
  EXPECT_EQ(ui().Saved->alpha(), 0);
  EXPECT_TRUE(app_->rt->photos().list().valueOr({}).empty());
  EXPECT_FALSE(std::filesystem::is_directory(docs_.file("pictures")));
  app_->step(1100);
  EXPECT_EQ(popup(), 0);
  EXPECT_EQ(ui().NotSaved->alpha(), 0);
  app_->tap(*ui().Save);
  EXPECT_EQ(popup(), 1);
}

}  // namespace
}  // namespace app::colouring
