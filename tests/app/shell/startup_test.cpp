#include "app/shell/startup.h"

#include <gtest/gtest.h>

#include "app/menu/menu_scene.h"
#include "app/shell/app_record_json.h"
#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "tests/app/shell/app_harness.h"

namespace app {
namespace {

using testing::AppHarness;
using testing::TempFolder;

menu::MenuScene* menuOf(AppHarness& app) { return dynamic_cast<menu::MenuScene*>(app.rt->scenes().current()); }

TEST(StartupTest, NothingExistsOrAnswersBeforeTheStartEvent) {
  TempFolder docs("startup");
  docs.write(kSettingsFile, R"({"Appdb":{"volume":0,"bookMark":4,"colorlevel":1,"puzzlelevel":1}})");
  AppHarness app(docs.str());
  // The shared state is built, with its defaults: the file is not read yet.
  EXPECT_EQ(app.shell->GTable.imgDir, "content/image/");
  EXPECT_EQ(app.shell->GTable.lineWidth, 12.5);
  EXPECT_EQ(app.shell->GTable.tween, &app.rt->animator());
  EXPECT_TRUE(app.shell->pageStash.empty());
  EXPECT_EQ(AppRecordJson::of(app.shell->Appdb).dump(), R"({"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1})");
  // No screen, no tune, and a tap anywhere has nowhere to go.
  EXPECT_EQ(app.scene(), "");
  EXPECT_EQ(app.rt->scenes().currentView(), nullptr);
  EXPECT_FALSE(app.audio().isPlaying(kMusicChannel));
  app.tapAt(483.5f, 28.5f);
  app.step(100);
  EXPECT_EQ(app.shell->Appdb.volume(), 1);

  app.start();
  EXPECT_EQ(app.scene(), "content.page.menu");
  EXPECT_FALSE(app.rt->scenes().inTransition());  // shown with no effect
  EXPECT_EQ(app.shell->Appdb.bookMark(), 4);
  ASSERT_NE(menuOf(app), nullptr);
  EXPECT_TRUE(menuOf(app)->entered());
}

// The tune starts on channel 10, looping, at the saved volume, heard or not.
TEST(StartupTest, TuneStartsAtTheSavedVolumeEvenWhenMuted) {
  const std::pair<const char*, float> cases[] = {
      {nullptr, 1},
      {R"({"Appdb":{"volume":0,"bookMark":5,"colorlevel":3,"puzzlelevel":2}})", 0},
      {R"({"Appdb":{"volume":0.25,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})", 0.25f},
  };
  for (const auto& [file, volume] : cases) {
    SCOPED_TRACE(file ? file : "no settings file");
    TempFolder docs("startup");
    if (file) docs.write(kSettingsFile, file);
    AppHarness app(docs.str());
    app.start();
    EXPECT_TRUE(app.audio().isPlaying(kMusicChannel));
    EXPECT_FALSE(app.audio().isPaused(kMusicChannel));
    EXPECT_FLOAT_EQ(app.audio().volume(kMusicChannel), volume);
    ASSERT_NE(menuOf(app), nullptr);
    EXPECT_FLOAT_EQ(menuOf(app)->ui().controls.AudioIcon.audio_on->alpha(), volume);
    // Looping without end: still playing long after the tune's own length.
    ASSERT_NE(app.shell->music.loadedTune(), 0);
    app.step(app.audio().durationMs(app.shell->music.loadedTune()) * 2 + 500);
    EXPECT_TRUE(app.audio().isPlaying(kMusicChannel));
  }
}

// The tune is decoded off the event thread: the menu comes first, and what the music was told
// before the tune landed holds once it plays.
TEST(StartupTest, ATuneLandingAfterTheStartKeepsWhatTheMusicWasToldMeanwhile) {
  for (const bool pausedMeanwhile : {false, true}) {
    SCOPED_TRACE(pausedMeanwhile ? "paused before it landed" : "left alone");
    TempFolder docs("startup");
    docs.write(kSettingsFile, R"({"Appdb":{"volume":0.25,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
    AppHarness app(docs.str());
    app.rt->start();
    EXPECT_EQ(app.scene(), "content.page.menu");
    EXPECT_EQ(app.shell->music.loadedTune(), 0);
    EXPECT_FALSE(app.audio().isPlaying(kMusicChannel));
    if (pausedMeanwhile) app.shell->music.pauseMusic();
    app.step(1000.0 / 60);
    ASSERT_NE(app.shell->music.loadedTune(), 0);
    EXPECT_TRUE(app.audio().isPlaying(kMusicChannel));
    EXPECT_EQ(app.audio().isPaused(kMusicChannel), pausedMeanwhile);
    EXPECT_FLOAT_EQ(app.audio().volume(kMusicChannel), 0.25f);
    app.shell->music.resumeMusic();
    EXPECT_FALSE(app.audio().isPaused(kMusicChannel));
  }
}

TEST(StartupTest, SuspendAndExitWriteTheFileResumeReadsNothing) {
  TempFolder docs("startup");
  AppHarness app(docs.str());
  app.start();
  EXPECT_FALSE(docs.exists(kSettingsFile));  // the start reads, never writes

  app.tap(*menuOf(app)->ui().controls.AudioIcon.group);
  EXPECT_EQ(app.shell->Appdb.volume(), 0);
  EXPECT_FALSE(docs.exists(kSettingsFile));  // the toggle does not write

  app.shell->GTable.saveData();
  EXPECT_EQ(docs.read(kSettingsFile), R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");

  // Resume: the file changed on disk is not read again.
  docs.write(kSettingsFile, R"({"Appdb":{"volume":1,"bookMark":9,"colorlevel":1,"puzzlelevel":1}})");
  app.shell->Appdb.setColorlevel(6);
  app.rt->requestExit();
  app.step(50);
  EXPECT_EQ(docs.read(kSettingsFile), R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":6,"puzzlelevel":1}})");
}

TEST(StartupTest, FirstLaunchThenSuspendWritesTheDefaultForm) {
  TempFolder docs("startup");
  {
    AppHarness app(docs.str());
    app.start();
    EXPECT_EQ(AppRecordJson::of(app.shell->Appdb).dump(), R"({"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1})");
    EXPECT_TRUE(app.shell->GTable.saveData());
  }
  EXPECT_EQ(docs.read(kSettingsFile), R"({"Appdb":{"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
}

TEST(StartupTest, AFailedSaveIsNotReportedAndChangesNothing) {
  TempFolder docs("startup");
  AppHarness app(docs.str());
  app.start();
  std::filesystem::remove_all(docs.str());  // the documents folder is gone
  app.shell->Appdb.setBookMark(3);
  EXPECT_TRUE(app.shell->GTable.saveData());
  EXPECT_EQ(app.shell->Appdb.bookMark(), 3);
  EXPECT_EQ(app.scene(), "content.page.menu");
}

TEST(StartupTest, EachLaunchBeginsWithFreshSharedState) {
  TempFolder docs("startup");
  {
    AppHarness app(docs.str());
    app.start();
    app.shell->GTable.lineWidth = 30;
    app.shell->pageStash["a1"] = 7;
  }
  AppHarness again(docs.str());
  EXPECT_EQ(again.shell->GTable.lineWidth, 12.5);
  EXPECT_TRUE(again.shell->pageStash.empty());
}

}  // namespace
}  // namespace app
