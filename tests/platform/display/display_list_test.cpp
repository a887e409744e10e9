/*
 * Checks the display tree: where objects lie, how they are ordered, found and destroyed, and which
 * changes call for new drawing. Groups own their children, so a pointer from add() is good only
 * until that object is removed. A point goes from an object's own coordinates through the
 * position, rotation and scale of each parent to content coordinates. Two signals say what must be
 * drawn again: a frame flag raised by real changes, and a structureVersion that grows when a
 * cached group's picture no longer holds. The text measurer, the destroy listeners and the frame
 * flag are shared between tests, so each test clears or restores what it uses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace plat {
namespace {

// The tolerance absorbs float rounding from sines and chained transforms; what names the case, as
// a failure points at these lines and not at the caller.
void expectBounds(const Bounds& b, float xMin, float yMin, float xMax, float yMax, const std::string& what) {
  EXPECT_NEAR(b.xMin, xMin, 1e-3) << what;
  EXPECT_NEAR(b.yMin, yMin, 1e-3) << what;
  EXPECT_NEAR(b.xMax, xMax, 1e-3) << what;
  EXPECT_NEAR(b.yMax, yMax, 1e-3) << what;
}

TEST(DisplayBounds, LeafBoxesAfterAnchorScaleRotationAndParents) {
  struct Case {
    std::string what;
    std::function<void(Group& parent, Rect& r)> setup;
    Bounds expected;
  };
  // Each case starts from a 40 x 10 box anchored at its centre. Scaled by 0.5 and 2 it is 20 x 20,
  // so around (100, 50) it spans 90 to 110 and 40 to 60. Under a parent at (10, 20) scaled by 2,
  // the point (5, 5) lands on (20, 30) and the box grows to 80 x 20, hence -20 to 60 and 20 to 40.
  const std::vector<Case> cases = {
      {"centred", [](Group&, Rect& r) { r.setPosition(100, 50); }, {80, 45, 120, 55}},
      {"top-left anchor", [](Group&, Rect& r) { r.setAnchor(0, 0); r.setPosition(100, 50); }, {100, 50, 140, 60}},
      {"scaled", [](Group&, Rect& r) { r.setPosition(100, 50); r.setScale(0.5f, 2); }, {90, 40, 110, 60}},
      {"quarter turn", [](Group&, Rect& r) { r.setPosition(100, 50); r.setRotation(90); }, {95, 30, 105, 70}},
      // Half-extent of a 40 x 10 box turned 45 degrees: (20 + 5) x cos 45.
      {"eighth turn", [](Group&, Rect& r) { r.setRotation(45); }, {-17.6777f, -17.6777f, 17.6777f, 17.6777f}},
      {"parent offset and scale",
       [](Group& g, Rect& r) { g.setPosition(10, 20); g.setScale(2, 2); r.setPosition(5, 5); },
       {-20, 20, 60, 40}},
      {"parent turned", [](Group& g, Rect& r) { g.setRotation(90); r.setPosition(10, 0); }, {-5, -10, 5, 30}},
  };
  for (const auto& c : cases) {
    // A fresh tree for each case keeps one setup from leaking into the next.
    Group stage;
    auto* g = stage.add<Group>();
    auto* r = g->add<Rect>(40.0f, 10.0f);
    c.setup(*g, *r);
    const Bounds& e = c.expected;
    expectBounds(r->contentBounds(), e.xMin, e.yMin, e.xMax, e.yMax, c.what);
  }
}

TEST(DisplayBounds, GroupsUniteTheirChildren) {
  Group stage;
  auto* g = stage.add<Group>();
  g->setPosition(100, 100);
  auto* a = g->add<Circle>(10.0f);
  a->setPosition(-50, 0);
  auto* b = g->add<Rect>(20.0f, 40.0f);
  b->setAnchor(0, 0);
  b->setPosition(30, -10);
  // The circle spans -60 to -40 across and the box 30 to 50, so together they give -60 to 50;
  // down, the box's 30 outdoes the circle's 10. Content bounds add the group's own position of 100
  // to each side.
  expectBounds(g->localBounds(), -60, -10, 50, 30, "local");
  expectBounds(g->contentBounds(), 40, 90, 150, 130, "content");
  // The anchor does not move a group's children.
  g->setAnchor(0, 0);
  expectBounds(g->contentBounds(), 40, 90, 150, 130, "anchor ignored");
}

TEST(DisplayBounds, PolylineAndTextBoxes) {
  Group stage;
  auto* line = stage.add<Polyline>(Point{0, 0}, Point{10, 0});
  line->setStroke({0, 0, 0, 1}, 4);
  line->append({10, 20});
  // The points span 0 to 10 and 0 to 20; half of the stroke width 4 is added on each side.
  expectBounds(line->contentBounds(), -2, -2, 12, 22, "polyline grows with its points");

  auto* text = stage.add<Text>("h\xC3\xA9llo", "PebbleType", 10.0f);  // five code points, six bytes
  // With no measurer installed, a character counts as 0.6 of the size: 5 * 0.6 * 10 = 30. Counting
  // bytes would give 36.
  EXPECT_FLOAT_EQ(text->width(), 30);
  EXPECT_FLOAT_EQ(text->height(), 13.3f);
  text->setAnchor(0, 0);
  text->setPosition(5, 5);
  expectBounds(text->contentBounds(), 5, 5, 35, 18.3f, "text");
}

TEST(DisplayBounds, InstalledMeasurerSizesText) {
  // Takes the width from the byte count and the height from the size, so the figures are easy to
  // check: 3 * 4 = 12 wide and 2 * 4 = 8 high, then 16 wide once the text has four letters.
  struct Fixed : TextMeasurer {
    Point measure(const std::string& font, float size, const std::string& text) override {
      return {static_cast<float>(text.size()) * size, size * 2};
    }
  } fixed;
  setTextMeasurer(&fixed);
  Text t("abc", "PebbleType", 4);
  EXPECT_FLOAT_EQ(t.width(), 12);
  EXPECT_FLOAT_EQ(t.height(), 8);
  t.setText("abcd");
  EXPECT_FLOAT_EQ(t.width(), 16);
  // fixed lives on this test's stack, so it must be uninstalled before the test returns or later
  // texts would be measured through a dangling pointer.
  setTextMeasurer(nullptr);
}

TEST(DisplayCoordinates, LocalAndContentPointsRoundTripThroughTheTree) {
  Group stage;
  auto* outer = stage.add<Group>();
  outer->setPosition(200, 100);
  outer->setRotation(30);
  // Uneven scales combined with rotations at two levels make the order of the steps matter, so an
  // inverse that undid them in the wrong order would not return to the starting point.
  outer->setScale(2, 0.5f);
  auto* inner = outer->add<Group>();
  inner->setPosition(-15, 40);
  inner->setRotation(-75);
  inner->setScale(1.5f, 3);
  for (Point p : {Point{0, 0}, Point{10, -3}, Point{-7.5f, 22}}) {
    Point c = inner->localToContent(p);
    Point back = inner->contentToLocal(c);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // Rotation is clockwise on the screen (y grows downwards).
  auto* spun = stage.add<Group>();
  spun->setRotation(90);
  Point c = spun->localToContent({10, 0});
  EXPECT_NEAR(c.x, 0, 1e-4);
  EXPECT_NEAR(c.y, 10, 1e-4);
}

TEST(DisplayOrder, RaiseLowerAndInsertAt) {
  Group stage;
  auto* a = stage.add<Rect>(1.0f, 1.0f);
  auto* b = stage.add<Rect>(1.0f, 1.0f);
  auto* c = stage.add<Rect>(1.0f, 1.0f);
  // Index 0 is drawn first and the last index in front. From a, b, c this gives b, c, a; sending c
  // to the back gives c, b, a; inserting d at 1 gives c, d, b, a.
  a->toFront();
  EXPECT_EQ(&stage.child(2), a);
  EXPECT_EQ(&stage.child(0), b);
  c->toBack();
  EXPECT_EQ(&stage.child(0), c);
  EXPECT_EQ(&stage.child(1), b);
  auto* d = static_cast<Rect*>(stage.insertAt(std::make_unique<Rect>(1.0f, 1.0f), 1));
  EXPECT_EQ(stage.indexOf(*d), 1u);
  EXPECT_EQ(stage.numChildren(), 4u);
  Group other;
  // An object that is not a child gets the number of children as its index, one past the last
  // valid one, so callers must compare before using it.
  EXPECT_EQ(stage.indexOf(other), stage.numChildren());
}

// A field nested in a group drawn before a same-named one higher up is the one found: the
// search goes depth first in drawing order, and never returns the root it starts from.
TEST(DisplayOrder, FindNamedSearchesDepthFirstInDrawingOrder) {
  Group stage;
  // The root carries the name searched for, and so does a later direct child, so only the right
  // search order and skipping the root lead to nested.
  stage.setName("entry");
  auto* panel = stage.add<Group>();
  auto* nested = panel->add<Rect>(1.0f, 1.0f);
  nested->setName("entry");
  auto* later = stage.add<Rect>(1.0f, 1.0f);
  later->setName("entry");
  auto* other = stage.add<Rect>(1.0f, 1.0f);
  other->setName("other");
  EXPECT_EQ(findNamed(stage, "entry"), nested);
  EXPECT_EQ(findNamed(stage, "other"), other);
  EXPECT_EQ(findNamed(*panel, "entry"), nested);
  EXPECT_EQ(findNamed(stage, "missing"), nullptr);
}

// Stays registered for its whole life and must deregister before it dies, or the next destruction
// would call a dead listener. It stores serials because a pointer to a destroyed object is of no
// use afterwards.
struct DestroyLog : DestroyListener {
  std::set<unsigned long> serials;
  DestroyLog() { addDestroyListener(this); }
  ~DestroyLog() override { removeDestroyListener(this); }
  void objectDestroyed(const DisplayObject& obj) override { serials.insert(obj.serial()); }
};

TEST(DisplayLife, RemovingAGroupDestroysAndReportsEverythingInIt) {
  // Declared before stage, so it is still listening when the stage is torn down at the end of the
  // test.
  DestroyLog log;
  Group stage;
  auto* keep = stage.add<Rect>(1.0f, 1.0f);
  auto* g = stage.add<Group>();
  auto* inner = g->add<Group>();
  auto* leaf = inner->add<Circle>(3.0f);
  auto* text = g->add<Text>("x", "PebbleType", 10.0f);
  // The serials have to be read now: once g removes itself, g, inner, leaf and text all dangle.
  // Comparing sets leaves the order of the reports open.
  std::set<unsigned long> doomed{g->serial(), inner->serial(), leaf->serial(), text->serial()};
  unsigned long leafSerial = leaf->serial();
  EXPECT_EQ(liveObject(leafSerial), leaf);
  g->removeSelf();
  EXPECT_EQ(log.serials, doomed);
  EXPECT_EQ(liveObject(leafSerial), nullptr);
  EXPECT_EQ(stage.numChildren(), 1u);
  EXPECT_EQ(&stage.child(0), keep);
}

TEST(DisplayLife, AdoptMovesAnObjectBetweenGroups) {
  Group stage;
  auto* from = stage.add<Group>();
  auto* to = stage.add<Group>();
  auto* r = from->add<Rect>(1.0f, 1.0f);
  to->adopt(*r);
  EXPECT_EQ(r->parent(), to);
  EXPECT_EQ(from->numChildren(), 0u);
  // A group cannot be moved into itself or below itself.
  auto* inner = to->add<Group>();
  // to is the parent of inner, so adopting it would make a cycle cut off from the stage. The call
  // is ignored and to stays where it was.
  inner->adopt(*to);
  EXPECT_EQ(to->parent(), &stage);
}

TEST(DisplayDirty, OnlyRealChangesMarkTheFrame) {
  Group stage;
  auto* r = stage.add<Rect>(10.0f, 10.0f);
  r->setPosition(5, 5);
  r->setFill({1, 0, 0, 1});
  // Each setter repeats the value already in force, either set just above or the default: alpha 1,
  // visible, scale 1, rotation 0.
  const std::vector<std::pair<std::string, std::function<void()>>> same = {
      {"x", [&] { r->setX(5); }},          {"position", [&] { r->setPosition(5, 5); }},
      {"alpha", [&] { r->setAlpha(1); }},  {"visible", [&] { r->setVisible(true); }},
      {"scale", [&] { r->setScale(1, 1); }}, {"rotation", [&] { r->setRotation(0); }},
      {"fill", [&] { r->setFill({1, 0, 0, 1}); }}, {"size", [&] { r->setSize(10, 10); }},
  };
  for (const auto& [what, f] : same) {
    // The setup and the previous case may have raised the flag, so it is cleared right before the
    // one change under test.
    clearFrameDirty();
    f();
    EXPECT_FALSE(frameDirty()) << what;
  }
  // These run in order on the same tree. Raise adds a second child first, since an only child is
  // already in front; that leaves the new one at index 0, so remove takes it and not r.
  const std::vector<std::pair<std::string, std::function<void()>>> differ = {
      {"x", [&] { r->setX(6); }},          {"alpha", [&] { r->setAlpha(0); }},
      {"visible", [&] { r->setVisible(false); }}, {"scale", [&] { r->setYScale(2); }},
      {"rotation", [&] { r->setRotation(10); }}, {"fill", [&] { r->setFill({0, 0, 1, 1}); }},
      {"mask", [&] { r->setMask("content/image/m.png"); }}, {"mask offset", [&] { r->setMaskX(3); }},
      {"raise", [&] { stage.add<Rect>(1.0f, 1.0f); r->toFront(); }},
      {"remove", [&] { stage.child(0).removeSelf(); }},
  };
  for (const auto& [what, f] : differ) {
    clearFrameDirty();
    f();
    EXPECT_TRUE(frameDirty()) << what;
  }
}

TEST(DisplayCache, AppendsKeepACachedGroupAndOtherChangesRebuildIt) {
  Group stage;
  auto* layer = stage.add<Group>();
  layer->setCacheAsBitmap(true);
  auto* line = layer->add<Polyline>(Point{0, 0}, Point{1, 1});
  layer->noteCacheDrawn();  // as the renderer does once the line is in the cache
  // An append can be drawn on top of the picture already cached, so a longer line and a new last
  // child leave the version alone.
  auto version = layer->structureVersion();
  line->append({2, 2});
  layer->add<Circle>(2.0f);
  layer->setX(30);  // moving the cached layer itself does not change what is inside it
  EXPECT_EQ(layer->structureVersion(), version);
  // The order matters: inserting below and then reordering puts line back at index 0, so removed
  // destroys it. Cases that use line must come before that one.
  const std::vector<std::pair<std::string, std::function<void()>>> rebuilds = {
      {"child moved", [&] { line->setX(4); }},
      {"child stroke", [&] { line->setStroke({1, 0, 0, 1}, 3); }},
      {"inserted below", [&] { layer->insertAt(std::make_unique<Circle>(1.0f), 0); }},
      {"reordered", [&] { layer->child(0).toFront(); }},
      {"removed", [&] { layer->child(0).removeSelf(); }},
      {"cleared", [&] { layer->removeAll(); }},
  };
  for (const auto& [what, f] : rebuilds) {
    // Read again for each case, since the one before has already raised it.
    auto before = layer->structureVersion();
    f();
    EXPECT_GT(layer->structureVersion(), before) << what;
  }
}

TEST(DisplayCache, SettingUpChildrenTheCacheHasNotDrawnKeepsIt) {
  Group stage;
  auto* layer = stage.add<Group>();
  layer->setCacheAsBitmap(true);
  auto* drawn = layer->add<Circle>(2.0f);
  layer->noteCacheDrawn();
  // drawn is in the cache from here on; what is added below is not, and the version depends on
  // that difference.
  const auto version = layer->structureVersion();
  // Appended since: set up freely, however deep, until the cache has drawn them.
  auto* dot = layer->add<Circle>(3.0f);
  dot->setPosition(10, 20);
  dot->setFill({1, 0, 0, 1});
  dot->setAlpha(0.5f);
  auto* stroke = layer->add<Group>();
  auto* inner = stroke->add<Rect>(4, 4);
  inner->setRotation(30);
  stroke->setX(5);
  EXPECT_EQ(layer->structureVersion(), version);

  // The cache now holds dot, stroke and inner too, so the same kind of setter that was free a
  // moment ago must raise the version, even two levels down.
  layer->noteCacheDrawn();
  const std::vector<std::pair<std::string, std::function<void()>>> rebuilds = {
      {"child drawn before", [&] { drawn->setX(1); }},
      {"child drawn in the last frame", [&] { dot->setFill({0, 1, 0, 1}); }},
      {"inside a drawn subgroup", [&] { inner->setY(2); }},
  };
  for (const auto& [what, f] : rebuilds) {
    auto before = layer->structureVersion();
    f();
    EXPECT_GT(layer->structureVersion(), before) << what;
  }

  // A cached group inside a cached group: each judges by its own cache.
  auto* nested = layer->add<Group>();
  nested->setCacheAsBitmap(true);
  auto* deep = nested->add<Circle>(1.0f);
  nested->noteCacheDrawn();  // drawn into its own cache, not yet into the outer one
  auto outer = layer->structureVersion(), own = nested->structureVersion();
  // deep is already in nested's picture but not in layer's, so only nested has to rebuild.
  deep->setX(3);
  EXPECT_EQ(layer->structureVersion(), outer);
  EXPECT_GT(nested->structureVersion(), own);
}

}  // namespace
}  // namespace plat
