// The training videos and video page screens on the headless app: thumbnails play their video
// in the stand-in player, the tune is silent during it and heard after it, keys are swallowed.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "app/videos/remote_video.h"
#include "app/videos/video_screen.h"
#include "app/videos/video_address.h"
#include "platform/media/video/video_player.h"
#include "tests/app/shell/app_harness.h"

namespace app {
namespace {

using testing::AppHarness;
using testing::TempFolder;

struct Thumb {
  const char* scene;
  const char* field;
  const char* path;
};

const Thumb kThumbs[] = {
    {"content.page.training", "video1", "Books/Assets/Pebbleby/hero1.m4v"},
    {"content.page.training", "video2", "Books/Assets/Pebbleby/hero2.m4v"},
    {"content.page.training", "video3", "Books/Assets/Pebbleby/hero3.m4v"},
    {"content.page.training", "video4", "Books/Assets/Pebbleby/hero4.m4v"},
    {"content.page.videopage", "Video_Icon1", "Books/Assets/Pebbleby/cook1.m4v"},
    {"content.page.videopage", "Video_Icon2", "Books/Assets/Pebbleby/cook2.m4v"},
};

class VideoScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { setVideoServer(kDefaultVideoServer); }
  void TearDown() override { setVideoServer(kDefaultVideoServer); }

  void launch(const char* settings = nullptr) {
    if (settings) docs_.write(kSettingsFile, settings);
    app_ = std::make_unique<AppHarness>(docs_.str(), testing::EmulatedDevice{"iPhone1,1", 480, 320});
    app_->start();
  }
  void open(const std::string& scene) {
    ASSERT_TRUE(app_->rt->scenes().gotoScene(scene, plat::Effect::SlideLeft));
    app_->settle();
    ASSERT_EQ(app_->scene(), scene);
  }
  plat::DisplayObject& field(const std::string& name) {
    plat::DisplayObject* obj = plat::findNamed(*app_->rt->scenes().currentView(), name);
    EXPECT_NE(obj, nullptr) << name;
    return *obj;
  }
  plat::DisplayObject& soundOn() { return field("audio_on"); }
  VideoScreen& screen() { return dynamic_cast<VideoScreen&>(*app_->rt->scenes().current()); }
  plat::VideoPlayer& player() { return app_->rt->video(); }
  float tuneVolume() { return app_->audio().volume(kMusicChannel); }
  // Closes the player as the child would and lets its callback arrive; returns what was printed.
  std::string closeVideo() {
    ::testing::internal::CaptureStdout();
    player().close();
    app_->step(1000.0 / 60);
    return ::testing::internal::GetCapturedStdout();
  }

  TempFolder docs_{"videos"};
  std::unique_ptr<AppHarness> app_;
};

TEST_F(VideoScreensTest, EachThumbnailPlaysItsVideoWithTheTuneSilentThenHeardAgain) {
  launch();
  for (const Thumb& t : kThumbs) {
    SCOPED_TRACE(t.field);
    open(t.scene);
    app_->tap(field(t.field));
    ASSERT_TRUE(player().isShowing());
    EXPECT_EQ(player().url(), std::string("http://127.0.0.1:8765/") + t.path);
    EXPECT_EQ(tuneVolume(), 0);
    EXPECT_EQ(app_->shell->Appdb.volume(), 1) << "the record is not touched while the video plays";
    EXPECT_EQ(soundOn().alpha(), 1);

    EXPECT_EQ(closeVideo(), "video session ended\n");
    EXPECT_FALSE(player().isShowing());
    EXPECT_EQ(tuneVolume(), 1);
    EXPECT_EQ(app_->scene(), t.scene) << "the screen stays as it was";
    EXPECT_FALSE(screen().videoPlaying());
    app_->tap(field("HomeButton"));
    app_->settle();
    ASSERT_EQ(app_->scene(), kMenuScene);
  }
}

TEST_F(VideoScreensTest, AMutedTuneStaysRunningUnheardAndIsHeardAfterAnyVideo) {
  launch(R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
  for (const char* scene : {"content.page.training", "content.page.videopage"}) {
    SCOPED_TRACE(scene);
    open(scene);
    if (app_->shell->Appdb.volume() == 1) app_->tap(field("AudioIcon"));  // mute again after the first round
    ASSERT_EQ(app_->shell->Appdb.volume(), 0);
    ASSERT_EQ(soundOn().alpha(), 0);
    const double before = app_->audio().positionMs(kMusicChannel);

    app_->tap(field(scene == std::string("content.page.training") ? "video2" : "Video_Icon2"));
    app_->step(500);
    EXPECT_EQ(soundOn().alpha(), 0) << "during the video the toggle keeps its state";
    EXPECT_EQ(app_->shell->Appdb.volume(), 0);
    EXPECT_EQ(tuneVolume(), 0);

    EXPECT_EQ(closeVideo(), "video session ended\n");
    EXPECT_EQ(app_->shell->Appdb.volume(), 1);
    EXPECT_EQ(soundOn().alpha(), 1);
    EXPECT_EQ(tuneVolume(), 1);
    EXPECT_TRUE(app_->audio().isPlaying(kMusicChannel));
    EXPECT_GT(app_->audio().positionMs(kMusicChannel), before) << "the tune went on, it was not restarted";
  }
  // What the next save of the settings writes.
  app_->rt->requestExit();
  app_->step(1000.0 / 60);
  auto saved = nlohmann::json::parse(docs_.read(kSettingsFile), nullptr, false);
  EXPECT_EQ(saved["Appdb"]["volume"], 1) << docs_.read(kSettingsFile);
}

TEST_F(VideoScreensTest, WhileAVideoPlaysOtherThumbnailTapsAreIgnored) {
  launch();
  open("content.page.training");
  app_->tap(field("video1"));
  app_->tap(field("video3"));
  EXPECT_EQ(player().url(), "http://127.0.0.1:8765/Books/Assets/Pebbleby/hero1.m4v");
  EXPECT_EQ(closeVideo(), "video session ended\n") << "one video, one callback";
  app_->tap(field("video3"));
  EXPECT_EQ(player().url(), "http://127.0.0.1:8765/Books/Assets/Pebbleby/hero3.m4v");
  closeVideo();
}

TEST_F(VideoScreensTest, TheAddressFollowsTheVideoServerSetting) {
  setVideoServer("https://cdn.example.org/media");
  launch();
  open("content.page.videopage");
  app_->tap(field("Video_Icon1"));
  EXPECT_EQ(player().url(), "https://cdn.example.org/media/Books/Assets/Pebbleby/cook1.m4v");
  closeVideo();
}

TEST_F(VideoScreensTest, ARefusedServerPlaysNothingAndCallsBackAsAFailedLoadWould) {
  ASSERT_FALSE(setVideoServer("ftp://example.org/").base);
  launch(R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
  open("content.page.training");
  ::testing::internal::CaptureStdout();
  app_->tap(field("video4"));
  EXPECT_FALSE(player().isShowing());
  app_->step(1000.0 / 60);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "video session ended\n");
  EXPECT_EQ(app_->shell->Appdb.volume(), 1);
  EXPECT_EQ(soundOn().alpha(), 1);
  EXPECT_EQ(tuneVolume(), 1);
  EXPECT_FALSE(screen().videoPlaying());
}

TEST_F(VideoScreensTest, EveryKeyIsSwallowedOnBothScreensAndOnlyThere) {
  launch();
  for (const char* scene : {"content.page.training", "content.page.videopage"}) {
    SCOPED_TRACE(scene);
    open(scene);
    for (const char* key : {"back", "a", "Return"}) {
      app_->rt->input().key({key, true});
      app_->rt->input().key({key, false});
    }
    app_->step(500);
    EXPECT_EQ(app_->scene(), scene);
    EXPECT_FALSE(app_->rt->ended());
    EXPECT_FALSE(app_->rt->scenes().inTransition());
    app_->tap(field("HomeButton"));
    app_->settle();
  }
  // Back on the menu the handler is gone and the back key has the app's default: it asks first.
  ASSERT_EQ(app_->scene(), kMenuScene);
  EXPECT_FALSE(app_->askingToLeave());
  app_->rt->input().key({"back", true});
  app_->rt->input().key({"back", false});
  app_->step(1000.0 / 60);
  EXPECT_TRUE(app_->askingToLeave());
  EXPECT_FALSE(app_->rt->ended());
}

TEST_F(VideoScreensTest, AVideoEndingAfterItsScreenIsGoneStillBringsTheTuneBack) {
  launch(R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
  open("content.page.videopage");
  app_->tap(field("Video_Icon2"));
  ASSERT_TRUE(player().isShowing());
  ASSERT_TRUE(app_->rt->scenes().gotoScene(kMenuScene, plat::Effect::SlideRight));
  app_->settle();
  app_->rt->scenes().removeOtherScenes();
  EXPECT_EQ(closeVideo(), "video session ended\n");
  EXPECT_EQ(app_->shell->Appdb.volume(), 1);
  EXPECT_EQ(tuneVolume(), 1);
}

// Leaving a video screen while its video shows, the next video's start ends that one (one player):
// the tune stays silent for the new video, and the toggle shown and app_->shell->Appdb.volume agree throughout.
TEST_F(VideoScreensTest, TheNextVideoEndingTheOldOneLeavesTheTuneSilentAndOneMusicState) {
  launch();
  open("content.page.training");
  app_->tap(field("video1"));
  ASSERT_TRUE(player().isShowing());
  open("content.page.videopage");
  app_->tap(field("AudioIcon"));  // muted while the old video still shows
  EXPECT_EQ(app_->shell->Appdb.volume(), 0);
  ::testing::internal::CaptureStdout();
  app_->tap(field("Video_Icon1"));
  app_->step(1000.0 / 60);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "video session ended\n") << "the old video ended";
  EXPECT_EQ(player().url(), "http://127.0.0.1:8765/Books/Assets/Pebbleby/cook1.m4v");
  EXPECT_EQ(tuneVolume(), 0) << "silent during the new video";
  EXPECT_EQ(app_->shell->Appdb.volume(), 1);
  EXPECT_EQ(soundOn().alpha(), 1) << "the toggle shown follows app_->shell->Appdb.volume";
  EXPECT_EQ(closeVideo(), "video session ended\n");
  EXPECT_EQ(tuneVolume(), 1);
  EXPECT_EQ(soundOn().alpha(), 1);
}

TEST_F(VideoScreensTest, TheDumpShowsTheAddressThePlayerWasGiven) {
  launch();
  open("content.page.training");
  app_->tap(field("video2"));
  const std::string path = docs_.file("during.json");
  ASSERT_TRUE(app_->rt->writeDump(path));
  auto during = nlohmann::json::parse(docs_.read("during.json"));
  EXPECT_EQ(during["scene"], "content.page.training");
  EXPECT_EQ(during["video"]["showing"], true);
  EXPECT_EQ(during["video"]["url"], "http://127.0.0.1:8765/Books/Assets/Pebbleby/hero2.m4v");
  closeVideo();
  ASSERT_TRUE(app_->rt->writeDump(docs_.file("after.json")));
  EXPECT_EQ(nlohmann::json::parse(docs_.read("after.json"))["video"]["showing"], false);
}

TEST_F(VideoScreensTest, LayoutsPlaceTheirPicturesByTheirCentres) {
  launch();
  struct Place {
    const char* scene;
    const char* field;
    float x, y, w, h;  // centre and drawn size on the 480 x 320 content area
  };
  const Place places[] = {
      {"content.page.training", "Bg", 240, 160, 570, 360},
      {"content.page.training", "title", 240, 21, 235, 21},
      {"content.page.training", "video1", 240 - 101.4f, 160 - 48.4f, 169, 121},
      {"content.page.training", "video2", 240 + 101.4f, 160 - 48.4f, 169, 121},
      {"content.page.training", "video3", 240 - 101.4f, 160 + 96.8f, 169, 121},
      {"content.page.training", "video4", 240 + 101.4f, 160 + 96.8f, 169, 121},
      {"content.page.training", "HomeButton", 456, 32, 32.25f, 38.7f},
      {"content.page.training", "AudioIcon", 456, 77.6f, 30.4f, 30.4f},
      {"content.page.training", "Logo", 33.6f, 25.6f, 52, 26},
      {"content.page.videopage", "Book", 240, 160, 570, 360},
      {"content.page.videopage", "title", 240, 20.8f, 149, 16},
      {"content.page.videopage", "Video_Icon1", 148.8f, 118.4f, 167 * 0.85f, 114 * 0.85f},
      {"content.page.videopage", "Video_Icon2", 144, 230.4f, 156 * 0.85f, 138 * 0.85f},
      {"content.page.videopage", "HomeButton", 456, 32, 32.25f, 38.7f},
      {"content.page.videopage", "AudioIcon", 456, 77.6f, 30.4f, 30.4f},
      {"content.page.videopage", "Logo", 33.6f, 25.6f, 52, 26},
  };
  std::string shown;
  for (const Place& p : places) {
    SCOPED_TRACE(std::string(p.scene) + " " + p.field);
    if (shown != p.scene) open(shown = p.scene);
    const plat::Bounds b = field(p.field).contentBounds();
    // Measured against the view, which the slide leaves at rest at (0, 0).
    EXPECT_NEAR((b.xMin + b.xMax) / 2, p.x, 0.05);
    EXPECT_NEAR((b.yMin + b.yMax) / 2, p.y, 0.05);
    EXPECT_NEAR(b.xMax - b.xMin, p.w, 0.05);
    EXPECT_NEAR(b.yMax - b.yMin, p.h, 0.05);
  }
  // Field order is drawing order: the background first, the mute toggle last.
  auto& layout = static_cast<plat::Group&>(app_->rt->scenes().currentView()->child(0));
  EXPECT_EQ(layout.child(0).name(), "Book");
  EXPECT_EQ(layout.child(layout.numChildren() - 1).name(), "AudioIcon");
}

}  // namespace
}  // namespace app
