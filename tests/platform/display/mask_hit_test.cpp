/*
 * Checks which points hit an object that carries a mask, or an image set to hit by its alpha.
 * Points are paired with expected answers and put to hitTest, with a fake sampler supplying size
 * and alpha in place of real files for as long as it lives. Points are given in stage coordinates,
 * while a mask is centred on its object and measured in the object's local units.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/media/photos/pixel_image.h"
#include "tests/platform/display/fake_image_sampler.h"

namespace plat {
namespace {

using testing::FakeImageSampler;

struct HitCase {
  std::string what;
  Point at;
  bool hit;
};

void expectHits(const DisplayObject& o, const std::vector<HitCase>& cases, const std::string& setup) {
  for (const auto& c : cases) EXPECT_EQ(o.hitTest(c.at), c.hit) << setup << ": " << c.what;
}

class MaskHit : public ::testing::Test {
 protected:
  // Declared before the stage, so it is installed before any object exists and removed only after
  // they are destroyed.
  FakeImageSampler sampler;
  Group stage;
  Rect* box = stage.add<Rect>(100.0f, 100.0f);
  void SetUp() override {
    // 40 x 20 pixels, opaque on its left half.
    sampler.add("content/image/m.png", {{40, 20}, testing::leftHalfOpaque});
    box->setPosition(200, 200);
    box->setMask("content/image/m.png");
  }
};

// The 40 x 20 mask centred on (200, 200) spans x 180 to 220 and y 190 to 210. At x 190 u is 0.25,
// which is opaque; at x 210 it is 0.75, which is transparent.
TEST_F(MaskHit, MaskAlphaDecidesWhereTheObjectTakesTouches) {
  expectHits(*box,
             {{"opaque part", {190, 200}, true},
              {"transparent part", {210, 200}, false},
              {"inside the box, outside the mask", {150, 200}, false},
              {"below the mask", {190, 215}, false}},
             "mask at 1x, centred");
  box->setMaskScale(2, 1);
  expectHits(*box, {{"opaque part stretched", {165, 200}, true}, {"still transparent", {205, 200}, false}},
             "mask stretched 2x across");
  // Back to 1x so that the move is judged alone: the mask now spans x 210 to 250, opaque up to
  // 230.
  box->setMaskScale(1, 1);
  box->setMaskX(30);
  expectHits(*box, {{"moved opaque part", {220, 200}, true}, {"left behind", {190, 200}, false}},
             "mask moved 30 right");
}

TEST_F(MaskHit, MaskFollowsTheObjectsOwnTransform) {
  box->setScale(2, 2);  // the mask is in local units: it doubles with the object
  expectHits(*box, {{"opaque, doubled", {165, 200}, true}, {"transparent, doubled", {225, 200}, false}}, "scaled");
}

TEST_F(MaskHit, MaskedGroupTakesTouchesOnlyInsideTheMask) {
  auto* g = stage.add<Group>();
  g->setPosition(200, 200);
  auto* child = g->add<Rect>(100.0f, 100.0f);
  g->setMask("content/image/m.png");
  EXPECT_TRUE(g->hitTest({190, 200}));
  EXPECT_FALSE(g->hitTest({210, 200}));
  // Inside the child, which reaches 250 both ways, but outside the group's mask.
  EXPECT_FALSE(g->hitTest({240, 240}));
  child->setVisible(false);  // nothing visible inside: no hit anywhere
  EXPECT_FALSE(g->hitTest({190, 200}));
}

TEST(MaskWithoutPixels, UnreadableMaskCoversTheObjectsBox) {
  Group stage;
  auto* box = stage.add<Rect>(100.0f, 50.0f);
  box->setPosition(200, 200);
  box->setMask("content/image/missing.png");
  const std::vector<HitCase> cases = {{"inside", {160, 180}, true}, {"outside", {260, 200}, false}};
  expectHits(*box, cases, "no sampler");
  FakeImageSampler sampler;  // a sampler that cannot read the file behaves the same
  expectHits(*box, cases, "file unknown to the sampler");
}

TEST(ImageHitByAlpha, PixelsInMemoryAndFilesBothDecide) {
  FakeImageSampler sampler;
  sampler.add("content/image/line.png", {{10, 10}, testing::leftHalfOpaque});
  auto pixels = std::make_shared<PixelImage>();
  pixels->width = 2;
  pixels->height = 1;
  pixels->rgba = {0xFF0000FFu, 0xFF000000u};  // opaque red, then fully transparent
  Group stage;
  auto* fromFile = stage.add<Image>("content/image/line.png", 100.0f, 100.0f);
  auto* fromPixels = stage.add<Image>(std::shared_ptr<const PixelImage>(pixels), 100.0f, 100.0f);
  for (Image* img : {fromFile, fromPixels}) {
    // The image spans 0 to 100 both ways, so x 25 falls at u 0.25 and x 75 at u 0.75.
    img->setPosition(50, 50);
    EXPECT_TRUE(img->hitTest({75, 50})) << "whole box without the flag";
    img->setHitByAlpha(true);
    EXPECT_TRUE(img->hitTest({25, 50}));
    EXPECT_FALSE(img->hitTest({75, 50}));
    EXPECT_FALSE(img->hitTest({150, 50}));
  }
}

}  // namespace
}  // namespace plat
