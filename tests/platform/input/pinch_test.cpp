/*
 * Runs PinchRotate over lists of finger positions and checks where the object ends up, how far it
 * is turned and scaled, and whether a start is still kept for it. Each call is measured against
 * the points kept from the call before, so a case is a sequence and not a single input. The first
 * test walks a table of rules with a fresh object for each row; the second mixes calls for two
 * objects under different parents.
 */
#include "platform/input/pinch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace plat {
namespace {

using Points = std::vector<TouchPoint>;

struct Case {
  const char* rule;
  Point start;                // the object's position in its parent
  std::vector<Points> calls;  // in order, all with the same flags
  bool noRotation, noScaling;
  Point position;             // expected afterwards
  float rotation, scale;
  bool tracking;
};

TEST(PinchRotate, FollowsItsRulesCallByCall) {
  // In the row with the unknown id the centroid stays at (100, 100). Finger 1 goes from 10 to 20
  // away from it, ratio 2, and finger 3 counts as 1, so the scale is their mean, 1.5. The object,
  // 20 to the right of the centroid, moves to 30, x = 130.
  const Case cases[] = {
      {"a first call only records the start", {100, 100}, {{{90, 100, 1}, {110, 100, 2}}}, false, false,
       {100, 100}, 0, 1, true},
      {"an empty list resets and does nothing else", {100, 100}, {{{90, 100, 1}}, {}, {{95, 100, 1}}}, false, false,
       {100, 100}, 0, 1, true},
      {"only an empty list leaves nothing kept", {100, 100}, {{{90, 100, 1}}, {}}, false, false, {100, 100}, 0, 1, false},
      {"one point moves the object by its change only", {100, 100}, {{{10, 10, 1}}, {{15, 22, 1}}, {{5, 2, 1}}},
       false, false, {95, 92}, 0, 1, true},
      {"another number of points starts again without a jump", {100, 100},
       {{{10, 10, 1}}, {{40, 40, 1}, {60, 60, 2}}}, false, false, {100, 100}, 0, 1, true},
      // The fingers spread from 10 to 20 apart and turn a quarter clockwise about their centroid,
      // which itself moves from (10, 0) to (50, 70).
      {"two points move, scale and turn about the centroid", {10, -10},
       {{{0, 0, 1}, {20, 0, 2}}, {{50, 50, 1}, {50, 90, 2}}}, false, false, {70, 70}, 90, 2, true},
      {"an unknown id counts as ratio 1 and no turn", {120, 100},
       {{{90, 100, 1}, {110, 100, 2}}, {{80, 100, 1}, {120, 100, 3}}}, false, false, {130, 100}, 0, 1.5f, true},
      // From 180 to -170 degrees is 10 clockwise, not 350 back.
      {"each turn is taken the shorter way", {100, 100},
       {{{90, 100, 1}, {110, 100, 2}}, {{90.1519f, 98.2635f, 1}, {109.8481f, 101.7365f, 2}}}, false, false,
       {100, 100}, 10, 1, true},
      {"the suppress flags keep factor 1 and turn 0", {120, 100},
       {{{90, 100, 1}, {110, 100, 2}}, {{100, 80, 1}, {100, 120, 2}}}, true, true, {120, 100}, 0, 1, true},
      {"no rotation still scales", {120, 100}, {{{90, 100, 1}, {110, 100, 2}}, {{100, 80, 1}, {100, 120, 2}}}, true,
       false, {140, 100}, 0, 2, true},
      {"no scaling still turns", {120, 100}, {{{90, 100, 1}, {110, 100, 2}}, {{100, 80, 1}, {100, 120, 2}}}, false,
       true, {100, 120}, 90, 1, true},
      {"fingers on one spot give no scale or turn, only the move", {100, 100},
       {{{50, 50, 1}, {50, 50, 2}}, {{40, 60, 1}, {80, 60, 2}}, {{60, 60, 1}, {60, 60, 2}}}, false, false, {110, 110}, 0,
       1, true},
  };
  for (const Case& c : cases) {
    Group stage;
    Rect* obj = stage.add<Rect>(20, 10);
    obj->setPosition(c.start.x, c.start.y);
    // New for each row, so that no start kept from one case leaks into the next.
    PinchRotate pinch;
    for (const Points& call : c.calls) pinch.apply(*obj, call, c.noRotation, c.noScaling);
    EXPECT_NEAR(obj->x(), c.position.x, 1e-3) << c.rule;
    EXPECT_NEAR(obj->y(), c.position.y, 1e-3) << c.rule;
    EXPECT_NEAR(obj->rotation(), c.rotation, 1e-3) << c.rule;
    EXPECT_NEAR(obj->xScale(), c.scale, 1e-4) << c.rule;
    EXPECT_NEAR(obj->yScale(), c.scale, 1e-4) << c.rule;
    // Position and scale cannot tell a kept start from a dropped one. This is what separates the
    // row ending in an empty list from the rest.
    EXPECT_EQ(pinch.tracking(*obj), c.tracking) << c.rule;
  }
}

TEST(PinchRotate, KeepsOneStatePerObjectAndWorksInTheParentsUnits) {
  Group stage;
  Group* moved = stage.add<Group>();
  moved->setPosition(50, 20);  // content = local + (50, 20)
  Rect* a = moved->add<Rect>(10, 10);
  Rect* b = stage.add<Rect>(10, 10);
  a->setPosition(0, 0);
  b->setPosition(200, 200);
  PinchRotate pinch;
  // The points are in content units, where a's centre is (50, 20), exactly their centroid. Turned
  // and doubled about that point, a must stay put. Used without conversion to the parent's units,
  // the same fingers would throw it to (90, -80).
  pinch.apply(*a, {{40, 20, 1}, {60, 20, 2}});
  // Comes between the two calls for a, so one shared state would lose a's start here.
  pinch.apply(*b, {{5, 5, 1}});
  pinch.apply(*a, {{50, 0, 1}, {50, 40, 2}});  // a quarter turn about a's own centre
  EXPECT_NEAR(a->x(), 0, 1e-3);
  EXPECT_NEAR(a->y(), 0, 1e-3);
  EXPECT_NEAR(a->rotation(), 90, 1e-3);
  EXPECT_NEAR(a->xScale(), 2, 1e-4);
  EXPECT_EQ(b->x(), 200);  // b's start is its own
  pinch.apply(*b, {{15, 5, 1}});
  EXPECT_NEAR(b->x(), 210, 1e-3);

  // The pinch still has a start for b when b is destroyed; calls for a have to go on working.
  b->removeSelf();
  pinch.apply(*a, {});
  EXPECT_FALSE(pinch.tracking(*a));
}

}  // namespace
}  // namespace plat
