// What the display list reports as changed: every pixel that may differ must lie in a damaged box,
// and a small change must damage only a small box.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/damage.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"

namespace plat {
namespace {

// True if a single box holds the whole of the wanted area. Two boxes that cover it only between
// them don't count, so a test may demand less merging than the code does, but not less than one
// full box. The slack of 0.001 absorbs float rounding.
bool covers(const std::vector<Bounds>& boxes, const Bounds& want) {
  for (const Bounds& b : boxes)
    if (b.xMin <= want.xMin + 1e-3f && b.yMin <= want.yMin + 1e-3f && b.xMax >= want.xMax - 1e-3f &&
        b.yMax >= want.yMax - 1e-3f)
      return true;
  return false;
}

// Overlapping boxes are counted twice, so the sum is never below the area really covered. That
// makes it fit for upper limits only.
float area(const std::vector<Bounds>& boxes) {
  float a = 0;
  for (const Bounds& b : boxes) a += b.width() * b.height();
  return a;
}

// A stage whose first take (everything, as for any new stage) is behind it.
struct Stage {
  Group root;
  Stage() { takeDamage(root); }
  Damage take() { return takeDamage(root); }
};

TEST(Damage, AChangeDamagesTheObjectWhereItWasAndWhereItIs) {
  struct Case {
    std::string what;
    std::function<void(Rect&)> change;
    Bounds before, after;  // a 40 x 20 box centred on (100, 100) before
  };
  // The after boxes follow from the half-extents 20 x 10 around the centre. Scaling by 2 makes
  // them 40 x 20, so 60..140 by 80..120; a quarter turn swaps them, giving 90..110 by 80..120; a
  // stroke of 8 adds 4 on each side. Changes that leave the shape in place list the same box
  // twice.
  const std::vector<Case> cases = {
      {"moved", [](Rect& r) { r.setPosition(300, 200); }, {80, 90, 120, 110}, {280, 190, 320, 210}},
      {"moved twice in a frame", [](Rect& r) { r.setX(150); r.setX(300); }, {80, 90, 120, 110}, {280, 90, 320, 110}},
      {"scaled", [](Rect& r) { r.setScale(2, 2); }, {80, 90, 120, 110}, {60, 80, 140, 120}},
      {"turned", [](Rect& r) { r.setRotation(90); }, {80, 90, 120, 110}, {90, 80, 110, 120}},
      {"resized", [](Rect& r) { r.setSize(10, 10); }, {80, 90, 120, 110}, {95, 95, 105, 105}},
      {"faded", [](Rect& r) { r.setAlpha(0.5f); }, {80, 90, 120, 110}, {80, 90, 120, 110}},
      {"recoloured", [](Rect& r) { r.setFill({1, 0, 0, 1}); }, {80, 90, 120, 110}, {80, 90, 120, 110}},
      {"stroked: the stroke straddles the edge", [](Rect& r) { r.setStroke({0, 0, 0, 1}, 8); },
       {80, 90, 120, 110}, {76, 86, 124, 114}},
      {"hidden", [](Rect& r) { r.setVisible(false); }, {80, 90, 120, 110}, {80, 90, 120, 110}},
      {"removed", [](Rect& r) { r.removeSelf(); }, {80, 90, 120, 110}, {80, 90, 120, 110}},
  };
  for (const Case& c : cases) {
    Stage s;
    auto* r = s.root.add<Rect>(40, 20);
    r->setPosition(100, 100);
    // Drops the damage from adding and placing the box, which would otherwise hide a change that
    // records nothing.
    s.take();
    // The "removed" case destroys the box, so r must not be used after this call.
    c.change(*r);
    const Damage d = s.take();
    EXPECT_FALSE(d.all) << c.what;
    EXPECT_TRUE(covers(d.boxes, c.before)) << c.what;
    EXPECT_TRUE(covers(d.boxes, c.after)) << c.what;
    EXPECT_TRUE(s.take().boxes.empty()) << c.what << ": damage is taken once";
  }
}

TEST(Damage, ShowingAHiddenObjectDamagesItAndChangesToHiddenOnesDamageNothing) {
  Stage s;
  auto* g = s.root.add<Group>();
  auto* r = g->add<Rect>(10, 10);
  g->setVisible(false);
  s.take();
  r->setPosition(50, 50);
  r->setFill({0, 1, 0, 1});
  EXPECT_TRUE(s.take().boxes.empty());
  g->setVisible(true);
  // The move made while hidden recorded nothing, yet the box shown is the new one, 10 x 10 around
  // (50, 50).
  EXPECT_TRUE(covers(s.take().boxes, {45, 45, 55, 55}));
}

TEST(Damage, AGroupChangeCoversEveryChildAndAnInsertOnlyTheNewChild) {
  Stage s;
  auto* g = s.root.add<Group>();
  g->add<Rect>(10, 10)->setPosition(0, 0);
  g->add<Circle>(5)->setPosition(100, 0);
  s.take();
  g->setY(50);
  const Damage moved = s.take();
  // The square spans -5..5 and the circle 95..105 across, so the group's box is -5..105 by -5..5.
  // It must be damaged at the old height and again 50 lower.
  EXPECT_TRUE(covers(moved.boxes, {-5, -5, 105, 5}));
  EXPECT_TRUE(covers(moved.boxes, {-5, 45, 105, 55}));
  auto dot = std::make_unique<Rect>(4, 4);
  dot->setPosition(40, 0);
  g->insert(std::move(dot));
  const Damage inserted = s.take();
  // The dot sits at (40, 0) in a group whose y is 50, so it covers 38..42 by 48..52. Its area is 4
  // x 4 = 16, and the limit below leaves no room for the siblings.
  EXPECT_TRUE(covers(inserted.boxes, {38, 48, 42, 52}));
  EXPECT_LE(area(inserted.boxes), 16.01f);
}

TEST(Damage, ALinesNewPointDamagesOnlyItsNewSegment) {
  Stage s;
  auto* line = s.root.add<Polyline>(Point{0, 0}, Point{100, 0});
  line->setStroke({0, 0, 0, 1}, 10);
  s.take();
  line->append({100, 20});
  const Damage d = s.take();
  // The new segment runs from (100, 0) to (100, 20), and half the stroke of 10 pads it by 5 on
  // each side: 10 x 30 = 300. The box of the whole line would be 110 x 30 = 3300.
  EXPECT_TRUE(covers(d.boxes, {95, -5, 105, 25}));
  EXPECT_LE(area(d.boxes), 10.0f * 30.0f + 0.01f);
}

TEST(Damage, ScrollingDamagesOnlyTheScrollViewsWindow) {
  Stage s;
  auto* view = s.root.add<ScrollView>(100, 40);
  view->setPosition(200, 100);  // the window spans 150..250 x 80..120
  // The squares reach x = 20 + 40 x 19 + 15 = 795 in the content, far beyond the window's 100, so
  // damage that isn't clipped would show up outside it. It also leaves room to scroll by the full
  // 200.
  for (int i = 0; i < 20; ++i) view->content().add<Rect>(30, 30)->setPosition(20 + 40.0f * i, 20);
  s.take();
  view->setScrollX(-200);
  const Damage d = s.take();
  ASSERT_FALSE(d.boxes.empty());
  for (const Bounds& b : d.boxes) {
    EXPECT_GE(b.xMin, 150 - 1e-3f);
    EXPECT_LE(b.xMax, 250 + 1e-3f);
  }
  // Across, the whole window is needed; down, only 85..115, where the squares are, since they are
  // centred 20 below the window's top at 80.
  EXPECT_TRUE(covers(d.boxes, {150, 85, 250, 115}));
}

TEST(Damage, ATreeOffTheStageRecordsNothingUntilItIsInserted) {
  Stage s;
  auto tree = std::make_unique<Group>();
  auto* r = tree->add<Rect>(10, 10);
  r->setPosition(500, 500);
  tree->setX(10);
  EXPECT_TRUE(s.take().boxes.empty());
  s.root.insert(std::move(tree));
  // Both offsets count: 500 + 10 puts the centre at (510, 500). The position comes from the tree
  // at the time it is inserted, not from the earlier calls.
  EXPECT_TRUE(covers(s.take().boxes, {505, 495, 515, 505}));
}

TEST(Damage, ANewStageOrARequestTakesEverything) {
  Stage a;
  EXPECT_FALSE(a.take().all);
  Group other;
  // Taking from another root counts as a change of stage, and so does going back to the first.
  // Each switch costs one full take.
  EXPECT_TRUE(takeDamage(other).all);
  EXPECT_TRUE(a.take().all) << "the stage changed back";
  damageAll();
  EXPECT_TRUE(a.take().all);
  EXPECT_FALSE(a.take().all);
}

}  // namespace
}  // namespace plat
