#pragma once
// The book screen inside the real app on the headless runtime, opened the way the menu opens it,
// and driven by taps, touches and the virtual clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/book/book_scene.h"
#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "app/shell/settings.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "tests/app/shell/app_harness.h"

namespace app::book::testing {

inline constexpr double kFrame = 1000.0 / 60;

class BookHarness {
 public:
  // moreAppdb: further members of the settings file's record (with a bookMark), e.g. R"("x":1)".
  explicit BookHarness(std::optional<double> bookMark = std::nullopt,
                       app::testing::EmulatedDevice device = {"iPhone1,1", 480, 320}, const std::string& moreAppdb = "")
      : docs_("book") {
    if (bookMark) {
      docs_.write(kSettingsFile, R"({"Appdb":{"volume":1,"bookMark":)" + number(*bookMark) +
                                     R"(,"colorlevel":1,"puzzlelevel":1)" + (moreAppdb.empty() ? "" : "," + moreAppdb) +
                                     "}}");
    }
    app_ = std::make_unique<app::testing::AppHarness>(docs_.str(), device);
    app_->start();
    app_->shell->music.pauseMusic();  // what the menu's book icon does before it opens the book
    createdAt_ = now();
    EXPECT_TRUE(app_->rt->scenes().gotoScene(kBookScene, plat::Effect::SlideLeft));
    app_->settle();
  }

  plat::Runtime& rt() { return *app_->rt; }
  // What the run shares.
  AppRecord& Appdb() { return app_->shell->Appdb; }
  std::map<std::string, plat::TweenId>& pageStash() { return app_->shell->pageStash; }
  plat::Audio& audio() { return app_->rt->audio(); }
  BookScene& book() { return *dynamic_cast<BookScene*>(app_->rt->scenes().current()); }
  const BookUI& ui() { return book().ui(); }
  PageObject& page() { return *book().page(); }
  const app::testing::TempFolder& docs() const { return docs_; }
  const std::string& scene() const { return app_->scene(); }

  double now() const { return app_->rt->clock().nowMs(); }
  double createdAt() const { return createdAt_; }
  void step(double ms) { app_->step(ms); }
  void stepUntil(double t) {
    if (t > now()) app_->step(t - now());
  }

  void tap(const plat::DisplayObject& obj) { app_->tap(obj); }
  // A tap just inside the top-left corner of obj, clear of whatever lies over its middle.
  void tapCorner(const plat::DisplayObject& obj) {
    const plat::Bounds box = obj.contentBounds();
    app_->tapAt(box.xMin + 4, box.yMin + 4);
  }
  // One finger from (fromX, fromY) to (toX, toY), with a move half-way.
  void swipe(float fromX, float toX, float fromY = 200, float toY = 200) {
    plat::Input& in = app_->rt->input();
    in.touch(plat::Phase::Began, 1, fromX, fromY);
    in.touch(plat::Phase::Moved, 1, (fromX + toX) / 2, (fromY + toY) / 2);
    in.touch(plat::Phase::Ended, 1, toX, toY);
  }
  void swipeLeft() { swipe(350, 150); }

  // The narration channel is sounding (playing and not paused).
  bool narrating() {
    return audio().isPlaying(kNarrationChannel) && !audio().isPaused(kNarrationChannel);
  }
  // Steps frame by frame until the narration sounds; the moment it began, or nullopt.
  std::optional<double> stepUntilNarrating(double limitMs = 3000) {
    const double end = now() + limitMs;
    while (now() < end) {
      step(kFrame);
      if (narrating()) return now();
    }
    return std::nullopt;
  }
  // Steps frame by frame until the open page's reading has begun (its highlights are scheduled).
  std::optional<double> stepUntilReading(double limitMs = 3000) {
    const double end = now() + limitMs;
    while (now() < end) {
      step(kFrame);
      if (!pageStash().empty()) return now();
    }
    return std::nullopt;
  }

  // Every highlight still to come is frozen (and some are still to come).
  bool highlightsPaused() {
    for (const auto& [key, id] : pageStash())
      if (!rt().animator().paused(id)) return false;
    return !pageStash().empty();
  }

  // bookMark as the settings file holds it now.
  std::optional<int> savedBookmark() const {
    if (!docs_.exists(kSettingsFile)) return std::nullopt;
    auto json = plat::decodeJson(docs_.read(kSettingsFile));
    if (!json || !json->contains("Appdb")) return std::nullopt;
    return (*json)["Appdb"].value("bookMark", 0);
  }

 private:
  static std::string number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  app::testing::TempFolder docs_;
  std::unique_ptr<app::testing::AppHarness> app_;
  double createdAt_ = 0;
};

}  // namespace app::book::testing
