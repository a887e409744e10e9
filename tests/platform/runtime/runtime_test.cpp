/*
 * Drives a whole runtime without a display and compares what the app saw with what was sent to it.
 * An App opens one tappable square on its start event and records the lifecycle events it
 * receives. Tests either hand over an event script and call run(), which plays it to its end, or
 * call start() and then step(ms), which moves the virtual clock by just that much. Results are
 * read back from the event list, the clock, the frame counter, the audio state and the written
 * files. The last test starts the real executable as a separate process instead.
 */
#include "platform/runtime/runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/system/json_store.h"
#include "platform/time/animator.h"
#include "platform/time/clock.h"
#include "platform/time/timers.h"
#include "support/headless_runtime.h"

namespace plat {
namespace {

// One red square in the middle that counts its taps.
class SquareScene : public Scene {
 public:
  // The counter belongs to the App, so a test can still read it whatever becomes of the scene.
  explicit SquareScene(int* taps) : taps_(taps) {}
  void create(Group& view) override {
    square_ = view.add<Rect>(100, 100);
    square_->setName("Square");
    square_->setFill({1, 0, 0, 1});
    // The position is the square's centre, so it covers x 190 to 290 and y 110 to 210: a tap at
    // 240 160 hits it and one at 10 10 misses.
    square_->setPosition(240, 160);
  }
  void enter() override {
    square_->onTap([this](const TapEvent&) {
      ++*taps_;
      return true;
    });
  }

 private:
  int* taps_;
  Rect* square_ = nullptr;
};

// A script that does not parse is recorded as a failure here, with its reason, and an empty script
// is returned, so the test carries on to its own checks instead of crashing.
std::vector<ScriptCommand> script(const std::string& text) {
  Result<std::vector<ScriptCommand>> s = parseEventScript(text, "test-events");
  EXPECT_TRUE(s) << s.reason();
  return std::move(s).valueOr({});
}

// A runtime whose start event opens the square scene and which records its lifecycle events.
struct App {
  // The scene factory and the lifecycle handler both capture this, so an App has to stay where it
  // was built and must not be copied or moved.
  explicit App(testsupport::HeadlessOptions o = {}) : h(std::move(o)) {
    h->scenes().registerScene("test.square", [this] { return std::make_unique<SquareScene>(&taps); });
    h->setLifecycleHandler([this](LifecycleEvent e) {
      events.push_back(e);
      // Without an effect the square scene is current as soon as start() returns, and tests can
      // fetch its view straight away.
      if (e == LifecycleEvent::Start) h->scenes().gotoScene("test.square", Effect::None);
      return true;
    });
  }
  testsupport::HeadlessRuntime h;
  int taps = 0;
  std::vector<LifecycleEvent> events;
};

using E = LifecycleEvent;

// The times in the script are milliseconds on the virtual clock. Of the two taps only the first
// lands on the square, which is why the count is 1.
TEST(Runtime, HeadlessScriptTakesAScreenshotAndADump) {
  testsupport::TempFolder out;
  testsupport::HeadlessOptions o;
  o.pixelWidth = 960;
  o.pixelHeight = 640;
  o.script = script("at 100 tap 240 160\nat 150 tap 10 10\nat 200 screenshot " + out.file("shot.png") + "\nat 250 dump " +
                    out.file("tree.json") + "\n");
  App app(o);
  EXPECT_EQ(app.h->run(), 0);
  EXPECT_EQ(app.taps, 1);
  EXPECT_EQ(app.events, std::vector<E>{E::Start});  // the script's end is not an exit
  // The dump at 250 is the last command. The lower bound leaves room for rounding, the upper one
  // for a frame of about 16.7 ms: 250 + 16.7 is still below 270.
  EXPECT_GT(app.h->clock().nowMs(), 249.99);
  EXPECT_LT(app.h->clock().nowMs(), 270);

  SDL_Surface* png = IMG_Load(out.file("shot.png").c_str());
  ASSERT_NE(png, nullptr);
  // The picture has the window's size in pixels, not the size of the content area.
  EXPECT_EQ(png->w, 960);
  EXPECT_EQ(png->h, 640);
  SDL_FreeSurface(png);

  std::ifstream in(out.file("tree.json"));
  std::string text((std::istreambuf_iterator<char>(in)), {});
  Result<Json> dump = decodeJson(text);
  ASSERT_TRUE(dump);
  EXPECT_EQ((*dump)["scene"], "test.square");
  EXPECT_EQ((*dump)["root"]["kind"], "group");
  // The name given with setName appears in the dump under "field". This searches the raw text, so
  // it also depends on the space the writer puts after the colon.
  EXPECT_NE(text.find("\"field\": \"Square\""), std::string::npos);
}

// A second suspend or resume in a row is not reported again. Exit, quit and an unconsumed back key
// each end the run, so the commands after them never reach the app; quit does so without an Exit
// event.
TEST(Runtime, ScriptedLifecycleEvents) {
  const struct {
    const char* script;
    std::vector<E> events;
  } cases[] = {
      {"at 10 suspend\nat 20 suspend\nat 30 resume\nat 40 resume\nat 50 exit\nat 60 suspend\n",
       {E::Start, E::Suspend, E::Resume, E::Exit}},
      {"at 10 quit\nat 20 exit\n", {E::Start}},
      {"at 10 key back\nat 20 suspend\n", {E::Start, E::Exit}},  // an unconsumed back ends the app
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    testsupport::HeadlessOptions o;
    o.script = script(c.script);
    App app(o);
    EXPECT_EQ(app.h->run(), 0);
    EXPECT_EQ(app.events, c.events);
    EXPECT_TRUE(app.h->ended());
  }
}

// "key back" alone sends a press and a release, while "down" and "up" send one each, hence true,
// false, true, false. The suspend at 20 shows that the app was still running after the consumed
// keys.
TEST(Runtime, AConsumedBackKeyDoesNotEndTheApp) {
  testsupport::HeadlessOptions o;
  o.script = script("at 10 key back\nat 12 key back down\nat 14 key back up\nat 20 suspend\n");
  App app(o);
  std::vector<bool> seen;
  app.h->input().addKeyListener([&](const KeyEvent& e) {
    seen.push_back(e.down);
    return true;
  });
  app.h->run();
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(app.events, (std::vector<E>{E::Start, E::Suspend}));
}

// With no script nothing would ever end the run, so a headless run stops by itself once the start
// event is handled and one frame is drawn.
TEST(Runtime, HeadlessRunWithoutAScriptEndsAfterTheFirstFrame) {
  App app;
  EXPECT_EQ(app.h->run(), 0);
  EXPECT_EQ(app.events, std::vector<E>{E::Start});
  EXPECT_EQ(app.h->framesDrawn(), 1u);
  EXPECT_EQ(app.h->scenes().currentName(), "test.square");
}

// What reaches the app from outside: SDL's window events, and the platform's suspend and resume.
enum class Outside { Minimise, Hide, Restore, Show, Suspend, Resume };

// Window changes go through SDL's queue and are seen in the step at the end; suspend and resume
// are run directly as script commands. That step means each happening also lets up to 20 ms of app
// time pass.
void happen(App& app, Outside o) {
  const auto window = [](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
  };
  ScriptCommand c;
  switch (o) {
    case Outside::Minimise: window(SDL_WINDOWEVENT_MINIMIZED); break;
    case Outside::Hide: window(SDL_WINDOWEVENT_HIDDEN); break;
    case Outside::Restore: window(SDL_WINDOWEVENT_RESTORED); break;
    case Outside::Show: window(SDL_WINDOWEVENT_SHOWN); break;
    case Outside::Suspend: c.type = ScriptCommand::Type::Suspend; app.h->runCommand(c); break;
    case Outside::Resume: c.type = ScriptCommand::Type::Resume; app.h->runCommand(c); break;
  }
  app.h->step(20);
}

// Two things can hold the app suspended, a window out of sight and the platform. Suspend is
// reported when the first takes hold and Resume when the last lets go. After Minimise, Suspend,
// Restore the platform still holds it, so the list ends with Suspend; a Resume then brings the
// matching event.
TEST(Runtime, AWindowOutOfSightSuspendsTheAppUntilNothingHoldsItSuspended) {
  using O = Outside;
  const struct {
    const char* what;
    std::vector<Outside> happens;
    std::vector<E> events;
  } cases[] = {
      {"minimised, as X says it", {O::Hide, O::Minimise, O::Restore, O::Show}, {E::Start, E::Suspend, E::Resume}},
      {"minimised twice", {O::Minimise, O::Minimise, O::Restore, O::Restore}, {E::Start, E::Suspend, E::Resume}},
      {"minimised, then suspended: the restore leaves it suspended", {O::Minimise, O::Suspend, O::Restore},
       {E::Start, E::Suspend}},
      {"minimised, suspended, restored, resumed", {O::Minimise, O::Suspend, O::Restore, O::Resume},
       {E::Start, E::Suspend, E::Resume}},
      {"suspended, hidden, resumed: still hidden", {O::Suspend, O::Hide, O::Resume}, {E::Start, E::Suspend}},
      {"suspended, hidden, resumed, shown", {O::Suspend, O::Hide, O::Resume, O::Show},
       {E::Start, E::Suspend, E::Resume}},
      {"restored from maximised, never hidden", {O::Restore, O::Show}, {E::Start}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    App app;
    app.h->start();
    for (Outside o : c.happens) happen(app, o);
    EXPECT_EQ(app.events, c.events);
    // Time runs exactly when the app does.
    const double before = app.h->clock().nowMs();
    app.h->step(100);
    // The last event tells how the app was left: after Suspend a step of 100 ms must add nothing
    // to the clock, otherwise all of it.
    const bool suspended = c.events.back() == E::Suspend;
    EXPECT_NEAR(app.h->clock().nowMs() - before, suspended ? 0 : 100, 1e-6);
  }
}

TEST(Runtime, ASuspendedAppStandsStillAndResumesOnlyWhatItPaused) {
  App app;
  app.h->start();
  Audio& audio = app.h->audio();
  // A sound that fails to load becomes 0, which the two assertions below turn into a clear stop.
  const SoundId page = audio.load("content/audio/page1.mp3").valueOr(0),
                tune = audio.load("content/audio/main.mp3").valueOr(0);
  ASSERT_NE(page, 0);
  ASSERT_NE(tune, 0);
  // Each sound is played under a number of its own, by which it is later paused and queried. The
  // three differ in their state when the suspension comes: playing, already paused, and not yet
  // started.
  constexpr int kReading = 15, kPausedByTheApp = 10, kStartedMeanwhile = 2;
  EXPECT_TRUE(audio.play(kReading, page));
  EXPECT_TRUE(audio.play(kPausedByTheApp, tune, -1));
  audio.pause(kPausedByTheApp);
  bool fired = false;
  app.h->timers().after(300, [&] { fired = true; });
  Rect& square = static_cast<Rect&>(app.h->scenes().currentView()->child(0));
  // Linear from x 240 to 400 in 1000 ms is 0.16 units per millisecond, so the distance covered can
  // be worked out from the time.
  app.h->animator().transitionTo(square, {{Prop::X, 400}}, 1000, 0, Easing::Linear);
  app.h->step(100);

  happen(app, Outside::Minimise);
  // These are read after the minimise has been handled, so they are the standstill values that the
  // next 1000 ms must leave alone.
  const double readAt = audio.positionMs(kReading);
  const float squareAt = square.x();
  const unsigned long frames = app.h->framesDrawn();
  app.h->step(1000);
  EXPECT_TRUE(audio.isPaused(kReading));
  EXPECT_TRUE(audio.isPaused(kPausedByTheApp));
  EXPECT_EQ(audio.positionMs(kReading), readAt);
  EXPECT_FALSE(fired);
  EXPECT_EQ(square.x(), squareAt);
  EXPECT_EQ(app.h->framesDrawn(), frames) << "an animation stood still, yet frames were drawn";
  // A sound that starts while the app is suspended waits with the rest.
  EXPECT_TRUE(audio.play(kStartedMeanwhile, page));
  app.h->step(20);
  EXPECT_TRUE(audio.isPaused(kStartedMeanwhile));

  happen(app, Outside::Restore);
  EXPECT_FALSE(audio.isPaused(kReading));
  EXPECT_FALSE(audio.isPaused(kStartedMeanwhile));
  EXPECT_TRUE(audio.isPaused(kPausedByTheApp)) << "the app's own pause was undone";
  app.h->step(200);
  EXPECT_TRUE(fired);  // 300 ms of the app's time, the suspension not counted
  // 200 ms at 0.16 units per millisecond is 32 units; 20 leaves a margin for where the frames
  // fall.
  EXPECT_GT(square.x(), squareAt + 20);
  EXPECT_EQ(app.events, (std::vector<E>{E::Start, E::Suspend, E::Resume}));
}

// The exit code must tell a calling script that a picture is missing, and the message has to name
// the script line at fault. Capturing stderr starts before run(), or the message would be lost.
TEST(Runtime, AFailedScreenshotFailsTheRun) {
  testsupport::HeadlessOptions o;
  o.script = script("at 0 screenshot /nonexistent-folder/shot.png\n");
  App app(o);
  testing::internal::CaptureStderr();
  EXPECT_NE(app.h->run(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 1"), std::string::npos);
}

// A frame is drawn only when something changed, so 2000 ms of an unchanged screen must leave the
// counter where it was.
TEST(Runtime, AStillScreenDrawsNoFrames) {
  App app;
  app.h->start();
  app.h->step(100);
  unsigned long afterStart = app.h->framesDrawn();
  EXPECT_GE(afterStart, 1u);
  app.h->step(2000);
  EXPECT_EQ(app.h->framesDrawn(), afterStart);

  // A transition draws while it runs, then the screen is still again.
  Rect& square = static_cast<Rect&>(app.h->scenes().currentView()->child(0));
  app.h->animator().transitionTo(square, {{Prop::X, 300}}, 500);
  app.h->step(1000);
  unsigned long moving = app.h->framesDrawn() - afterStart;
  // 500 ms at 60 frames a second is 30 frames. The bounds allow for frames at either end, yet fail
  // if drawing goes on for the whole 1000 ms, which would be about 60.
  EXPECT_GE(moving, 25u);
  EXPECT_LE(moving, 40u);
  EXPECT_FLOAT_EQ(square.x(), 300);
  unsigned long settled = app.h->framesDrawn();
  app.h->step(1000);
  EXPECT_EQ(app.h->framesDrawn(), settled);
}

TEST(Runtime, StepRunsTimersOnTheVirtualClock) {
  App app;
  app.h->start();
  std::vector<double> fired;
  app.h->timers().after(250, [&] { fired.push_back(app.h->clock().nowMs()); });
  app.h->step(240);
  EXPECT_TRUE(fired.empty());
  app.h->step(20);
  ASSERT_EQ(fired.size(), 1u);
  // A timer fires on a frame, so it may be late by up to one frame of 1000 / 60 ms.
  EXPECT_NEAR(fired[0], 250, 1000.0 / 60);
  // The steps add up exactly, 240 + 20, whatever the frame length: step does not round up to whole
  // frames.
  EXPECT_NEAR(app.h->clock().nowMs(), 260, 1e-6);
}

TEST(Runtime, PostedWorkRunsOnTheEventThread) {
  App app;
  app.h->start();
  std::thread::id ran;
  std::thread worker([&] { app.h->post([&] { ran = std::this_thread::get_id(); }); });
  worker.join();
  // The worker has been joined, so the work is surely posted, yet it must not have run: the id is
  // still the default one, which stands for no thread.
  EXPECT_EQ(ran, std::thread::id());
  // A step of no time at all is enough to run posted work.
  app.h->step(0);
  EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(Runtime, CaptureSeesChangesMadeInTheSameEvent) {
  testsupport::HeadlessOptions o;
  o.pixelWidth = 960;
  o.pixelHeight = 640;
  App app(o);
  app.h->start();
  app.h->step(20);
  Rect& square = static_cast<Rect&>(app.h->scenes().currentView()->child(0));
  square.setFill({0, 0, 1, 1});
  // No step comes between the new fill and the capture, so capture itself has to draw the pending
  // change; an old frame would still be red. The bounds are content units, and at 960 pixels for
  // 480 units the 20 x 20 area becomes 40 x 40 pixels.
  Result<PixelImage> cap = app.h->capture({230, 150, 250, 170});
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->width, 40);
  EXPECT_EQ(cap->height, 40);
  // The lowest byte is masked off and not compared; the blue channel sits in the byte above it.
  EXPECT_EQ(cap->at(20, 20) & 0xFFFFFF00u, 0x0000FF00u);
}

TEST(Runtime, TheExecutableWritesAScreenshotAndADumpHeadless) {
  if (!std::filesystem::exists(PEBBLE_BINARY)) GTEST_SKIP() << "no executable at " << PEBBLE_BINARY;
  testsupport::TempFolder dir;
  std::ofstream(dir.file("events.txt")) << "at 500 screenshot " << dir.file("shot.png") << "\nat 600 dump "
                                        << dir.file("tree.json") << "\n";
  std::string cmd = std::string(PEBBLE_BINARY) + " --headless --window 800x480 --documents " + dir.file("docs") +
                    " --temp " + dir.file("tmp") + " --pictures " + dir.file("pics") + " --events " +
                    dir.file("events.txt") + " > " + dir.file("out.txt") + " 2>&1";
  // On a failure the program's own output, sent to out.txt, is put into the test's message.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir.file("out.txt")).rdbuf();
  SDL_Surface* png = IMG_Load(dir.file("shot.png").c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 800);
  EXPECT_EQ(png->h, 480);
  SDL_FreeSurface(png);
  std::ifstream in(dir.file("tree.json"));
  Result<Json> dump = decodeJson(std::string((std::istreambuf_iterator<char>(in)), {}));
  ASSERT_TRUE(dump);
  EXPECT_TRUE(dump->contains("scene"));
  EXPECT_EQ((*dump)["root"]["kind"], "group");

  // The first line is valid and the second is not, so the 2 in the message proves that lines are
  // counted from 1 and that the right one is named.
  std::ofstream(dir.file("bad.txt")) << "at 0 tap 1 1\nat x tap\n";
  std::string bad = std::string(PEBBLE_BINARY) + " --headless --events " + dir.file("bad.txt") + " 2> " +
                    dir.file("err.txt");
  EXPECT_NE(std::system(bad.c_str()), 0);
  std::ifstream err(dir.file("err.txt"));
  std::string message((std::istreambuf_iterator<char>(err)), {});
  EXPECT_NE(message.find("bad.txt:2:"), std::string::npos) << message;
}

}  // namespace
}  // namespace plat
