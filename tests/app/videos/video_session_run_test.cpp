// The executable headless, driven by an events script: from the menu to each video screen, a
// thumbnail hands the stand-in player the address under --video-server, video-close ends it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/shell/app_harness.h"
#include "tests/app/shell/outside_run.h"

namespace app {
namespace {

using testing::TempFolder;

// stdout only: the console line the screens write goes there.
std::string runApp(const std::string& args, int& code) {
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '") +
                          PEBBLE_BINARY + "' " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(VideoSessionRun, ThumbnailsPlayFromTheGivenServerAndTheBackKeyChangesNothing) {
  TempFolder docs("videos-run");
  // A 1024x640 window: a 512 x 320 content area. Menu: training icon (332.8, 166.4), TV
  // (445.44, 262.4); training video1 (154.6, 111.6), home (486.4, 32); video page icon 1 (158.72, 118.4).
  docs.write("events.txt",
             "at 500 tap 332.8 166.4\n"
             "at 1200 tap 154.6 111.6\n"
             "at 1300 dump " + docs.file("during.json") + "\n"
             "at 1500 video-close\n"
             "at 1600 key back\n"
             "at 1700 dump " + docs.file("after.json") + "\n"
             "at 1800 tap 486.4 32\n"
             "at 2500 tap 445.44 262.4\n"
             "at 3200 tap 158.72 118.4\n"
             "at 3300 dump " + docs.file("cook.json") + "\n"
             "at 3400 video-close\n"
             "at 3600 quit\n");
  int code = -1;
  const std::string out = runApp("--headless --window 1024x640 --content '" PEBBLE_TEST_CONTENT_DIR "' --documents '" +
                                     docs.str() + "' --temp '" + docs.file("tmp") + "' --pictures '" +
                                     docs.file("pictures") + "' --video-server https://cdn.example.org/media/ --events '" +
                                     docs.file("events.txt") + "'",
                                 code);
  EXPECT_EQ(code, 0) << out;
  std::size_t ended = 0;
  for (std::size_t at = out.find("video session ended\n"); at != std::string::npos;
       at = out.find("video session ended\n", at + 1))
    ++ended;
  EXPECT_EQ(ended, 2u) << "one line per video: " << out;

  const auto during = nlohmann::json::parse(docs.read("during.json"), nullptr, false);
  ASSERT_FALSE(during.is_discarded());
  EXPECT_EQ(during["scene"], "content.page.training");
  EXPECT_EQ(during["video"]["url"], "https://cdn.example.org/media/Books/Assets/Pebbleby/hero1.m4v");

  const auto after = nlohmann::json::parse(docs.read("after.json"), nullptr, false);
  ASSERT_FALSE(after.is_discarded());
  EXPECT_EQ(after["scene"], "content.page.training") << "the back key neither leaves the screen nor the app";
  EXPECT_EQ(after["video"]["showing"], false);

  const auto cook = nlohmann::json::parse(docs.read("cook.json"), nullptr, false);
  ASSERT_FALSE(cook.is_discarded());
  EXPECT_EQ(cook["scene"], "content.page.videopage");
  EXPECT_EQ(cook["video"]["url"], "https://cdn.example.org/media/Books/Assets/Pebbleby/cook1.m4v");
}

// Nothing closes the video: the stand-in ends it after the clip's six seconds, and the tune and
// the thumbnails come back as after a real clip.
TEST(VideoSessionRun, TheStandInEndsAVideoAfterTheClipsLength) {
  testing::TempFolder docs("videos-end");
  const testing::OutsideRun run = testing::runOutside(docs,
                                                      "at 100 tap 332.8 166.4\n"
                                                      "at 1000 tap 154.6 111.6\n"
                                                      "at 6900 dump " + docs.file("playing.json") + "\n"
                                                      "at 7100 dump " + docs.file("ended.json") + "\n"
                                                      "at 7200 tap 154.6 111.6\n"
                                                      "at 7300 dump " + docs.file("again.json") + "\n");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(testing::readDump(docs, "playing.json")["video"]["showing"], true);
  EXPECT_EQ(testing::readDump(docs, "ended.json")["video"]["showing"], false);
  EXPECT_EQ(run.out.find("video session ended\n"), run.out.rfind("video session ended\n")) << "one line: " << run.out;
  EXPECT_NE(run.out.find("video session ended\n"), std::string::npos);
  EXPECT_EQ(testing::readDump(docs, "again.json")["video"]["showing"], true) << "the thumbnail plays again";
}

// The tune channel's volume in a dump's sound state; -1 when the channel holds no sound.
double tuneVolume(const nlohmann::json& dump) {
  for (const nlohmann::json& c : dump["audio"]["channels"])
    if (c.value("channel", 0) == 10) return c.value("volume", -1.0);
  return -1;
}

// "none", which the launcher passes when it has no server: nothing is said at start (the launcher
// has said why), and a thumbnail plays nothing and ends its session at once, as a failed load does.
TEST(VideoSessionRun, NoServerPlaysNothingAndSaysNothingAtStart) {
  testing::TempFolder docs("videos-none");
  const testing::OutsideRun run = testing::runOutside(docs,
                                                      "at 100 tap 332.8 166.4\n"
                                                      "at 1000 tap 154.6 111.6\n"
                                                      "at 1100 dump " + docs.file("tapped.json") + "\n",
                                                      {.args = {"--video-server", "none"}});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err.find("video server"), std::string::npos) << run.err;
  const nlohmann::json tapped = testing::readDump(docs, "tapped.json");
  EXPECT_EQ(tapped["scene"], "content.page.training");
  EXPECT_EQ(tapped["video"]["showing"], false);
  EXPECT_NE(run.out.find("video session ended\n"), std::string::npos) << run.out;
  EXPECT_EQ(tuneVolume(tapped), 1) << "the tune is back";
}

// Leaving the training screen while its video shows and muting on the video page: when the old
// video then ends, the toggle shown and the settings file agree (sound on). When instead the next
// video's start ends it, the tune stays silent for the new video.
TEST(VideoSessionRun, AVideoEndingAfterItsScreenWasLeftKeepsOneMusicState) {
  testing::TempFolder next("videos-next");
  const testing::OutsideRun replaced = testing::runOutside(next,
                                                           "at 100 tap 332.8 166.4\n"
                                                           "at 700 tap 154.6 111.6\n"
                                                           "at 800 tap 486.4 32\n"
                                                           "at 1400 tap 445.44 262.4\n"
                                                           "at 2000 tap 158.72 118.4\n"
                                                           "at 2100 dump " + next.file("cook.json") + "\n");
  ASSERT_EQ(replaced.code, 0) << replaced.err;
  const nlohmann::json cook = testing::readDump(next, "cook.json");
  EXPECT_EQ(cook["video"]["url"], "http://127.0.0.1:9/Books/Assets/Pebbleby/cook1.m4v");
  EXPECT_EQ(tuneVolume(cook), 0) << "the tune is silent during the new video";
  EXPECT_EQ(testing::dumpAlpha(cook, "audio_on"), 1);

  testing::TempFolder docs("videos-left");
  const testing::OutsideRun run = testing::runOutside(docs,
                                                      "at 100 tap 332.8 166.4\n"
                                                      "at 700 tap 154.6 111.6\n"
                                                      "at 800 tap 486.4 32\n"
                                                      "at 1400 tap 445.44 262.4\n"
                                                      "at 2000 tap 486.4 77.6\n"
                                                      "at 2050 dump " + docs.file("muted.json") + "\n"
                                                      "at 2100 video-close\n"
                                                      "at 2200 dump " + docs.file("after.json") + "\n"
                                                      "at 2300 exit\n");
  ASSERT_EQ(run.code, 0) << run.err;
  const nlohmann::json muted = testing::readDump(docs, "muted.json");
  EXPECT_EQ(muted["scene"], "content.page.videopage");
  EXPECT_EQ(muted["video"]["showing"], true) << "the training video still shows";
  EXPECT_EQ(testing::dumpAlpha(muted, "audio_on"), 0);
  const nlohmann::json after = testing::readDump(docs, "after.json");
  EXPECT_EQ(after["video"]["showing"], false);
  EXPECT_EQ(testing::dumpAlpha(after, "audio_on"), 1);
  EXPECT_EQ(tuneVolume(after), 1);
  const nlohmann::json settings = nlohmann::json::parse(docs.read("pebblelite.json"), nullptr, false);
  EXPECT_EQ(settings["Appdb"]["volume"], 1);
}

}  // namespace
}  // namespace app
