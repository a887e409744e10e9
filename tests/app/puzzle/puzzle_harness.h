#pragma once
// The real app on a headless runtime, walked from the menu to the puzzle chooser and the puzzle,
// with fingers that press, drag and lift through the same input path as a child's.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/menu/menu_scene.h"
#include "app/puzzle/puzzle_scene.h"
#include "app/puzzle/sliderpuzzle_scene.h"
#include "app/shell/chooser_scene.h"
#include "platform/input/input.h"
#include "tests/app/shell/app_harness.h"

namespace app::puzzle::testing {

inline constexpr app::testing::EmulatedDevice kWide{"Desktop", 570, 320};  // 570 x 320 content, one pixel a unit
inline constexpr app::testing::EmulatedDevice kNarrow{"iPhone1,1", 480, 320};

inline plat::Point centreOf(const plat::DisplayObject& o) {
  const plat::Bounds b = o.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

class PuzzleHarness {
 public:
  explicit PuzzleHarness(app::testing::EmulatedDevice device = kWide, const char* settings = nullptr) {
    if (settings) docs_.write(kSettingsFile, settings);
    app = std::make_unique<app::testing::AppHarness>(docs_.str(), device);
  }

  void start() { app->start(); }
  // From the menu through the chooser into the puzzle on show.
  void openPuzzle() {
    if (app->scene() == kMenuScene) {
      app->tap(*dynamic_cast<menu::MenuScene&>(*app->rt->scenes().current()).ui().puzzle_button);
      app->settle();
    }
    ASSERT_EQ(app->scene(), sliderpuzzle::kSliderPuzzleScene);
    app->tap(*chooser().ui().image1);
    app->settle();
    ASSERT_EQ(app->scene(), kPuzzleScene);
  }

  ChooserScene& chooser() { return dynamic_cast<ChooserScene&>(*app->rt->scenes().current()); }
  PuzzleScene& puzzle() { return dynamic_cast<PuzzleScene&>(*app->rt->scenes().current()); }
  const PuzzleUI& ui() { return puzzle().ui(); }
  Slot& slot(int id) { return *ui().tile[id - 1]; }
  Outline& outline(int id) { return *ui().Tile[id - 1]; }
  plat::Point target(int id) { return centreOf(outline(id)); }
  // The piece taken from slot id, or nullptr.
  Piece* taken(int id) { return slot(id)._child; }

  void touch(plat::Phase phase, float x, float y, int finger = 1) { app->rt->input().touch(phase, finger, x, y); }
  void touch(plat::Phase phase, plat::Point p, int finger = 1) { touch(phase, p.x, p.y, finger); }
  // Moves the finger from a to b in steps short enough for a piece under it to keep up.
  void slide(plat::Point a, plat::Point b, int finger = 1) {
    const float dist = std::hypot(b.x - a.x, b.y - a.y);
    const int steps = std::max(1, static_cast<int>(std::ceil(dist / 8)));
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      touch(plat::Phase::Moved, a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), finger);
    }
  }

  // Taps the arrows (each after the scroll before has ended) until slot id shows in the tray's window.
  void bringIntoWindow(int id) {
    for (int i = 0; i < 6 && centreOf(slot(id)).x > windowRight() - 20; ++i) {
      app->tap(*ui().next);
      app->step(620);
    }
    for (int i = 0; i < 6 && centreOf(slot(id)).x < windowRight() - 380; ++i) {
      app->tap(*ui().prev);
      app->step(620);
    }
  }
  // The window's right edge on the screen: the 500-wide mask at 0.8 around its centre.
  float windowRight() {
    const plat::Group& tray = *ui().puzzleTile;
    return tray.x() + tray.mask()->x + 200;
  }
  // Presses slot id (brought into the window first), returns the piece it gave.
  Piece* press(int id) {
    bringIntoWindow(id);
    touch(plat::Phase::Began, centreOf(slot(id)));
    return taken(id);
  }
  // Takes piece id from the tray and drags it to the point `to`, then lifts the finger there.
  void takeAndDrop(int id, plat::Point to) {
    Piece* p = press(id);
    ASSERT_NE(p, nullptr) << "slot " << id << " gave no piece";
    slide(centreOf(slot(id)), to);
    touch(plat::Phase::Ended, to);
  }
  // Grabs a piece lying on the board and drops it at `to`.
  void moveAgain(Piece& p, plat::Point to) {
    const plat::Point from = centreOf(p);
    touch(plat::Phase::Began, from);
    slide(from, to);
    touch(plat::Phase::Ended, to);
  }

  app::testing::TempFolder docs_{"puzzle"};
  std::unique_ptr<app::testing::AppHarness> app;
};

}  // namespace app::puzzle::testing
