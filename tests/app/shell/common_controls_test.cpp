/*
 * Checks the mute toggle, the background tune, and where the shared controls and layouts are
 * placed. Most tests build an app harness on a temporary documents folder, optionally with a
 * settings record written beforehand, because the starting volume is read from it; the
 * load-failure test drives the music object directly on simulated audio. Volume expectations
 * compare three things that must move together: the stored volume, the alpha of the audio_on
 * picture and the music channel's volume. While a video plays the channel parts from the other two
 * and stays at 0.
 */
#include "app/shell/common_controls.h"

#include <gtest/gtest.h>

#include <iterator>

#include "app/menu/menu_scene.h"
#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "platform/render/renderer.h"
#include "platform/time/clock.h"
#include "tests/app/shell/app_harness.h"

namespace app {
namespace {

using testing::AppHarness;
using testing::EmulatedDevice;
using testing::TempFolder;

// The value is pasted in without quotes, so "0.5" becomes a JSON number; pass only text that is a
// valid number.
std::string recordWithVolume(const std::string& v) {
  return R"({"Appdb":{"volume":)" + v + R"(,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})";
}

// Needs a started app whose current scene is the menu: the cast is to a reference, so another
// scene type throws std::bad_cast. The result refers into that scene and must not be used after
// the scene is gone.
const MuteToggle& toggleOf(AppHarness& app) {
  return dynamic_cast<menu::MenuScene&>(*app.rt->scenes().current()).ui().controls.AudioIcon;
}

// One tap on the toggle: 1 -> 0, 0 -> 1, anything else stays as it is.
TEST(MuteToggleTest, OneTapFromEachState) {
  struct Case {
    const char* saved;
    double after;
  };
  // 0.5 and 0.999 show that the flip needs an exact 1 or 0. Rounding or a tolerance in the toggle
  // would turn 0.999 into 0 and fail the last case.
  const Case cases[] = {{"1", 0}, {"0", 1}, {"0.5", 0.5}, {"0.999", 0.999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("volume ") + c.saved);
    TempFolder docs("toggle");
    docs.write(kSettingsFile, recordWithVolume(c.saved));
    AppHarness app(docs.str());
    app.start();
    const MuteToggle& t = toggleOf(app);
    app.tap(*t.group);
    EXPECT_DOUBLE_EQ(app.shell->Appdb.volume(), c.after);
    // Alpha and channel volume are floats while the stored volume is a double, hence the cast:
    // 0.999 has no exact value in either type, and the two roundings differ.
    EXPECT_FLOAT_EQ(t.audio_on->alpha(), static_cast<float>(c.after));
    // audio_off stays opaque in every state; only audio_on's alpha tells the states apart.
    EXPECT_FLOAT_EQ(t.audio_off->alpha(), 1);
    EXPECT_FLOAT_EQ(app.audio().volume(kMusicChannel), static_cast<float>(c.after));
    // Muting is volume 0 on a running channel, neither a stop nor a pause.
    EXPECT_TRUE(app.audio().isPlaying(kMusicChannel));
    EXPECT_FALSE(app.audio().isPaused(kMusicChannel));
  }
}

TEST(MuteToggleTest, TwoTapsLeaveTheTunePlayingOnUnheard) {
  TempFolder docs("toggle");
  AppHarness app(docs.str());
  app.start();
  const MuteToggle& t = toggleOf(app);
  app.step(1000);
  app.tap(*t.group);
  // Taken right after the muting tap. The tune then gets 1500 ms unheard, and asking for more than
  // 1000 leaves slack; had muting paused it, the position would have stayed near this value.
  const double mutedAt = app.audio().positionMs(kMusicChannel);
  EXPECT_EQ(app.audio().volume(kMusicChannel), 0);
  app.step(1500);
  app.tap(*t.group);
  EXPECT_EQ(app.shell->Appdb.volume(), 1);
  EXPECT_EQ(app.audio().volume(kMusicChannel), 1);
  EXPECT_GT(app.audio().positionMs(kMusicChannel), mutedAt + 1000) << "heard again from a later point";
}

// The toggle's whole scaled group takes the tap, in either state, even where audio_on is transparent.
TEST(MuteToggleTest, TheWholeGroupIsOneTarget) {
  TempFolder docs("toggle");
  AppHarness app(docs.str());
  app.start();
  const MuteToggle& t = toggleOf(app);
  const plat::Bounds b = t.group->contentBounds();
  EXPECT_NEAR(b.width(), 30.4f, 1e-3);
  EXPECT_NEAR(b.height(), 30.4f, 1e-3);
  // Opposite corners, one unit inside the bounds. The second tap lands while audio_on has alpha 0,
  // so it also proves that a transparent picture does not let the tap through.
  app.tapAt(b.xMin + 1, b.yMin + 1);
  EXPECT_EQ(app.shell->Appdb.volume(), 0);
  app.tapAt(b.xMax - 1, b.yMax - 1);
  EXPECT_EQ(app.shell->Appdb.volume(), 1);
}

// A tune that cannot be loaded is named with the reason; the app runs on without it.
TEST(MusicTableTest, ATuneThatDoesNotLoadIsNamedWithWhy) {
  // The folder is left empty, so the tune's path does not exist under it.
  TempFolder content("no-tune");
  plat::VirtualClock clock;
  const std::unique_ptr<plat::Audio> audio = plat::makeSimulatedAudio(clock, content.str());
  AppRecord Appdb;
  Music music(*audio, Appdb);
  music.loadTune();
  music.startTune();
  ::testing::internal::CaptureStderr();
  // Capture begins after loadTune and startTune, so the message has to come from this pump: a
  // failed load surfaces here, not in the calls that asked for it. The exact comparison also rules
  // out a second report.
  audio->pump();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "pebblelite: the background tune content/audio/main.mp3 could not be loaded (No such file or directory)\n");
  EXPECT_EQ(music.loadedTune(), 0);
  EXPECT_FALSE(audio->isPlaying(kMusicChannel));
}

TEST(MusicTableTest, VideosSilenceThenRestoreTheTune) {
  TempFolder docs("music");
  docs.write(kSettingsFile, recordWithVolume("0"));
  AppHarness app(docs.str());
  app.start();
  MuteToggle t = makeAudioIcon(*app.rt->stage().add<plat::Group>(), 100, 100);
  app.shell->music.followVolume(*t.audio_on);  // as the screen that carries it does
  EXPECT_EQ(t.audio_on->alpha(), 0);  // built showing the current state
  app.shell->music.muteToggle();                       // heard
  // The returned number identifies this video and must be handed back to restoreAfterVideo. From
  // here the stored volume says what the toggle shows, while the channel is held at 0.
  const int video = app.shell->music.silenceForVideo();
  EXPECT_EQ(app.audio().volume(kMusicChannel), 0);
  EXPECT_EQ(app.shell->Appdb.volume(), 1);
  EXPECT_EQ(t.audio_on->alpha(), 1);
  app.shell->music.muteToggle();  // muted by the child while the video plays
  app.shell->music.muteToggle();  // and heard again: still silent during the video
  EXPECT_EQ(app.audio().volume(kMusicChannel), 0);
  // Leaves the state muted, 1 to 0, just before the video ends. The restore still brings state,
  // picture and channel to 1, so it does not return to the last toggled state.
  app.shell->music.muteToggle();
  app.shell->music.restoreAfterVideo(video);
  EXPECT_EQ(app.shell->Appdb.volume(), 1);
  EXPECT_EQ(t.audio_on->alpha(), 1);
  EXPECT_EQ(app.audio().volume(kMusicChannel), 1);

  // The next video's start ends the one before (one player): its end turns the state on, and a
  // toggle built since (another screen's) shows it, but the tune stays silent for the new video.
  const int first = app.shell->music.silenceForVideo();
  app.shell->music.muteToggle();
  MuteToggle later = makeAudioIcon(*app.rt->stage().add<plat::Group>(), 200, 100);
  app.shell->music.followVolume(*later.audio_on);
  EXPECT_EQ(later.audio_on->alpha(), 0);
  const int second = app.shell->music.silenceForVideo();
  // Ending the superseded video updates the state and both followed pictures, so a second
  // followVolume adds to the first instead of replacing it. The channel waits for the number of
  // the latest video.
  app.shell->music.restoreAfterVideo(first);
  EXPECT_EQ(app.shell->Appdb.volume(), 1);
  EXPECT_EQ(t.audio_on->alpha(), 1);
  EXPECT_EQ(later.audio_on->alpha(), 1);
  EXPECT_EQ(app.audio().volume(kMusicChannel), 0) << "the second video still plays";
  app.shell->music.restoreAfterVideo(second);
  EXPECT_EQ(app.audio().volume(kMusicChannel), 1);

  app.shell->music.pauseMusic();
  EXPECT_TRUE(app.audio().isPaused(kMusicChannel));
  app.shell->music.resumeMusic();
  EXPECT_FALSE(app.audio().isPaused(kMusicChannel));
  EXPECT_TRUE(app.audio().isPlaying(kMusicChannel));
}

TEST(ControlPlacementTest, StandardPlacesOnNarrowAndWideAreas) {
  struct Case {
    EmulatedDevice device;
    float w, h;
  };
  // Pixel size, then the expected content size. 1140x640 halves to 570x320, and 1024x768 divided
  // by about 2.133 gives 480x360, so one case widens the area and another makes it taller.
  const Case cases[] = {{{"iPhone1,1", 480, 320}, 480, 320}, {{"Desktop", 1140, 640}, 570, 320},
                        {{"iPad8,1", 1024, 768}, 480, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.model);
    TempFolder docs("place");
    AppHarness app(docs.str(), c.device);
    const auto near = [](plat::Point p, float x, float y) {
      EXPECT_NEAR(p.x, x, 1e-3);
      EXPECT_NEAR(p.y, y, 1e-3);
    };
    const ContentArea a = contentArea(app.rt->config().viewport, app.rt->renderer().viewport());
    // Some places scale with the area and others keep a fixed distance from the edge. At 570 wide
    // this button sits at x 541.5, while the book's home button is at 570 - 18.75 = 551.25.
    near(homeButtonPlace(a), 0.95f * c.w, 0.1f * c.h);
    near(bookHomeButtonPlace(a), c.w - 18.75f, 22.5f);
    near(audioIconPlace(a), 0.95f * c.w, 0.1f * c.h + 45.6f);
    near(menuAudioIconPlace(a), c.w - 28.5f, 28.5f);
    near(logoPlace(a), 0.07f * c.w, 0.08f * c.h);
    // Measured from the given box's right and top edges, not from the content area: (273.6, 42.1)
    // on every device.
    near(logoInside({10, 20, 310, 220}), 310 - 36.4f, 20 + 22.1f);

    plat::Group& g = *app.rt->stage().add<plat::Group>();
    const plat::Bounds home = makeHomeButton(g, 100, 100)->contentBounds();
    EXPECT_NEAR(home.width(), 32.25f, 1e-3);
    EXPECT_NEAR(home.height(), 38.7f, 1e-3);
    plat::Image* logo = makeLogo(g, 50, 50, "logo");
    EXPECT_EQ(logo->name(), "logo");
    EXPECT_EQ(logo->path(), "content/image/menu/logo.png");
    EXPECT_NEAR(logo->contentBounds().width(), 52, 1e-3);
    g.removeSelf();
  }
}

// A layout's group starts with its background; the controls go in the order asked for, each at
// its standard place unless the layout names another, and those not asked for stay empty.
TEST(ControlPlacementTest, LayoutBackgroundThenControlsInTheOrderAndPlacesAsked) {
  TempFolder docs("layout");
  AppHarness app(docs.str(), {"Desktop", 1140, 640});  // 570 x 320
  plat::Group& parent = *app.rt->stage().add<plat::Group>();
  const ContentArea a = contentArea(app.rt->config().viewport, app.rt->renderer().viewport());
  Layout ui;
  plat::Group& g = beginLayout(parent, a, ui, "content/image/video/book.png", "Book");
  ASSERT_EQ(&g, ui.group);
  EXPECT_EQ(ui.Bg->name(), "Book");
  EXPECT_EQ(ui.Bg->path(), "content/image/video/book.png");
  const plat::Bounds bg = ui.Bg->contentBounds();
  EXPECT_NEAR(bg.xMin, 0, 1e-3);
  // The picture starts 20 units above the area while spanning its full width, so it overflows the
  // top instead of leaving a bar.
  EXPECT_NEAR(bg.yMin, -20, 1e-3);
  EXPECT_NEAR(bg.width(), 570, 1e-3);

  addCommonControls(g, a, ui.controls, {Control::Logo});
  // A marker between the two calls: controls are appended when asked for, so it must end up after
  // the logo and before the toggle.
  g.add<plat::Rect>(10, 10)->setName("between");
  // Only the home button's place is overridden; the toggle, left unnamed here, must still get its
  // standard one.
  addCommonControls(g, a, ui.controls, {Control::AudioIcon, Control::HomeButton}, {.home = plat::Point{40, 50}});
  const char* order[] = {"Book", "Logo", "between", "AudioIcon", "HomeButton"};
  // Stops the test on a wrong count, since the loop below indexes children by the expected number.
  ASSERT_EQ(g.numChildren(), std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(g.child(i).name(), order[i]) << i;
  EXPECT_EQ(ui.controls.Logo->x(), logoPlace(a).x);
  EXPECT_EQ(ui.controls.Logo->y(), logoPlace(a).y);
  EXPECT_EQ(ui.controls.AudioIcon.group->x(), audioIconPlace(a).x);
  EXPECT_EQ(ui.controls.AudioIcon.group->y(), audioIconPlace(a).y);
  EXPECT_EQ(ui.controls.HomeButton->x(), 40);
  EXPECT_EQ(ui.controls.HomeButton->y(), 50);

  Layout toggleOnly;
  // With no picture given, the layout falls back to the menu background.
  addCommonControls(beginLayout(parent, a, toggleOnly), a, toggleOnly.controls, {Control::AudioIcon},
                    {.toggle = menuAudioIconPlace(a)});
  EXPECT_EQ(toggleOnly.controls.HomeButton, nullptr);
  EXPECT_EQ(toggleOnly.controls.Logo, nullptr);
  EXPECT_EQ(toggleOnly.controls.AudioIcon.group->x(), menuAudioIconPlace(a).x);
  EXPECT_EQ(toggleOnly.Bg->path(), kMenuBackground);
  parent.removeSelf();
}

}  // namespace
}  // namespace app
