#include "platform/automation/dump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/sdlmixer/sdl_mixer_audio.h"
#include "platform/audio/simulated/simulated_audio.h"
#include "platform/audio/test_sounds.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"
#include "platform/input/events.h"
#include "platform/render/viewport.h"

namespace plat {
namespace {

TEST(Dump, DescribesEachObjectInDrawingOrder) {
  Group root;
  auto* layout = root.add<Group>();
  layout->setName("layout");
  auto* bg = layout->add<Image>("content/image/menu/bg.png", 570, 360);
  bg->setName("Bg");
  bg->setPosition(240, 160);
  auto* dot = layout->add<Circle>(2.5f);
  dot->setFill({1, 0, 0.5f, 1});
  dot->setPosition(10.123f, 20.456f);
  dot->setAlpha(0.4f);
  auto* label = layout->add<Text>("Hello", "PebbleType", 12);
  label->setColor({0, 0, 1, 1});
  label->setVisible(false);
  auto* line = layout->add<Polyline>(Point{0, 0}, Point{10, 0});
  line->setStroke({0, 1, 0, 1}, 2);

  Json j = dumpScene("content.page.menu", root);
  EXPECT_EQ(j["scene"], "content.page.menu");
  const Json& r = j["root"];
  EXPECT_EQ(r["kind"], "group");
  // The root was never given a name, so the key is left out altogether instead of being written
  // empty.
  EXPECT_FALSE(r.contains("field"));
  ASSERT_EQ(r["children"].size(), 1u);
  const Json& kids = r["children"][0]["children"];
  ASSERT_EQ(kids.size(), 4u);

  EXPECT_EQ(kids[0]["field"], "Bg");
  EXPECT_EQ(kids[0]["kind"], "image");
  EXPECT_EQ(kids[0]["image"], "content/image/menu/bg.png");
  // Position is the centre of the image: 240 - 570 / 2 = -45 and 160 - 360 / 2 = -20 give the
  // minimum corner, and adding the halves gives 525 and 340.
  EXPECT_EQ(kids[0]["bounds"].dump(), R"({"xMin":-45,"yMin":-20,"xMax":525,"yMax":340})");
  EXPECT_EQ(kids[0]["alpha"], 1);
  EXPECT_EQ(kids[0]["isVisible"], true);
  EXPECT_FALSE(kids[0].contains("children"));

  EXPECT_EQ(kids[1]["kind"], "circle");
  // Numbers are rounded to two decimals: 10.123 - 2.5 = 7.623 becomes 7.62, and 20.456 + 2.5 =
  // 22.956 becomes 22.96.
  EXPECT_EQ(kids[1]["bounds"]["xMin"], 7.62);
  EXPECT_EQ(kids[1]["bounds"]["yMax"], 22.96);
  // A float 0.4 widened to double isn't equal to 0.4, so this exact comparison holds only because
  // the dump rounds.
  EXPECT_EQ(kids[1]["alpha"], 0.4);
  // Colours are written as red, green and blue; the fourth component given to setFill is dropped.
  EXPECT_EQ(kids[1]["color"].dump(), "[1,0,0.5]");

  EXPECT_EQ(kids[2]["kind"], "text");
  EXPECT_EQ(kids[2]["text"], "Hello");
  // Hidden objects stay in the dump and are only marked as such.
  EXPECT_EQ(kids[2]["isVisible"], false);
  EXPECT_EQ(kids[2]["color"].dump(), "[0,0,1]");

  EXPECT_EQ(kids[3]["kind"], "polyline");
  EXPECT_EQ(kids[3]["color"].dump(), "[0,1,0]");
}

// A 5:4 window on a 512 x 320 area: the whole area at 2.5 pixels a unit, and 44.8 units of strip
// above and below it; objects say when they take taps or touches and when they are turned.
TEST(Dump, TellsWhatTheWindowShowsAndWhatTakesInput) {
  Group root;
  auto* button = root.add<Rect>(10, 10);
  button->onTap([](const TapEvent&) { return true; });
  button->setRotation(180);
  auto* pad = root.add<Rect>(10, 10);
  pad->onTouch([](const TouchEvent&) { return true; });
  root.add<Rect>(10, 10);
  const Viewport vp = computeViewport(512, 320, Scaling::Letterbox, 1280, 1024);
  const Json j = dumpScene("content.page.menu", root, nullptr, nullptr, &vp);
  EXPECT_EQ(j["display"].dump(),
            R"({"width":512,"height":320,"pixelWidth":1280,"pixelHeight":1024,"scale":2.5,"scaling":"letterbox",)"
            R"("visible":{"xMin":0,"yMin":-44.8,"xMax":512,"yMax":364.8}})");
  const Json& kids = j["root"]["children"];
  EXPECT_EQ(kids[0]["taps"], true);
  EXPECT_FALSE(kids[0].contains("touches"));
  EXPECT_EQ(kids[0]["rotation"], 180);
  EXPECT_EQ(kids[1]["touches"], true);
  EXPECT_FALSE(kids[1].contains("taps"));
  for (const char* member : {"taps", "touches", "rotation"}) EXPECT_FALSE(kids[2].contains(member)) << member;
  EXPECT_FALSE(dumpScene("content.page.menu", root).contains("display"));
}

TEST(Dump, NamesEveryKind) {
  Group root;
  root.add<Rect>(1, 1);
  root.add<RoundedRect>(1, 1, 0.2f);
  root.add<ScrollView>(100, 50);
  root.add<Slider>(100, 20, 50);
  Json j = dumpObject(root);
  const char* kinds[] = {"rect", "roundedRect", "scrollView", "slider"};
  ASSERT_EQ(j["children"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(j["children"][i]["kind"], kinds[i]);
  EXPECT_EQ(j["children"][3]["value"], 50);
  // A scroll view lists its children even when it has none, unlike a leaf such as the image above,
  // which has no such key.
  EXPECT_TRUE(j["children"][2].contains("children"));
}

// A content folder with "content/audio/page3.mp3" standing in as a 2 s tone, and a 1 s recording
// outside it that is loaded by its absolute path.
struct SoundFiles {
  // The folder goes away with this object, so it has to be declared before the mixer that loads
  // from it, as both tests do.
  testsounds::TempDir dir;
  std::string recording;
  SoundFiles() {
    std::filesystem::create_directories(dir.path / "audio");
    testsounds::writeWavMs(dir.file("audio/page3.mp3"), 2000);  // the loader goes by content, not name
    recording = testsounds::writeWavMs(dir.file("page3.aif"), 1000);
  }
};

// Narration on 15, the tune looping on 10 (paused, at half volume), then checks what the dump says.
// positionMs is compared within tolerance, as a real device runs on its own clock.
void playAndCheck(Audio& audio, const SoundFiles& files, const std::function<void(double)>& wait,
                  double tolerance) {
  EXPECT_EQ(dumpAudio(audio).dump(), R"({"channels":[]})");
  SoundId page = audio.load("content/audio/page3.mp3").valueOr(0);
  SoundId own = audio.load(files.recording).valueOr(0);
  ASSERT_NE(page, 0);
  ASSERT_NE(own, 0);
  ASSERT_TRUE(audio.play(10, page, -1));
  audio.setVolume(10, 0.5f);
  ASSERT_TRUE(audio.play(15, own, 0));
  wait(300);
  audio.pause(10);
  wait(200);

  const Json channels = dumpScene("content.page.book", Group(), nullptr, &audio)["audio"]["channels"];
  ASSERT_EQ(channels.size(), 2u) << channels.dump();
  const Json& music = channels[0];
  EXPECT_EQ(music["channel"], 10);
  EXPECT_EQ(music["playing"], false);
  EXPECT_EQ(music["paused"], true);
  EXPECT_EQ(music["volume"], 0.5);
  EXPECT_EQ(music["file"], "content/audio/page3.mp3");
  EXPECT_NEAR(music["positionMs"].get<double>(), 300, tolerance);
  const Json& voice = channels[1];
  EXPECT_EQ(voice["channel"], 15);
  EXPECT_EQ(voice["playing"], true);
  EXPECT_EQ(voice["paused"], false);
  EXPECT_EQ(voice["volume"], 1);
  EXPECT_EQ(voice["file"], files.recording);
  EXPECT_NEAR(voice["positionMs"].get<double>(), 500, tolerance);

  // A sound that has run to its end and a stopped channel hold nothing any more.
  wait(800);
  audio.stop(10);
  EXPECT_EQ(dumpAudio(audio).dump(), R"({"channels":[]})");
}

TEST(DumpAudio, SimulatedMixerListsEveryChannelHoldingASound) {
  SoundFiles files;
  VirtualClock clock;
  SimulatedAudio audio(clock, files.dir.path.string());
  playAndCheck(
      audio, files,
      [&](double ms) {
        clock.advance(ms);
        audio.pump();
      },
      0.05);
}

TEST(DumpAudio, SdlMixerListsEveryChannelHoldingASound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SoundFiles files;
  Result<std::unique_ptr<SdlMixerAudio>> opened = SdlMixerAudio::open(files.dir.path.string());
  if (!opened) GTEST_SKIP() << "the dummy audio driver did not open: " << opened.reason();
  const std::unique_ptr<SdlMixerAudio>& audio = *opened;
  playAndCheck(
      *audio, files,
      [&](double ms) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
        audio->pump();
      },
      // The device mixes in blocks of 1024 frames (23 ms) and the machine may be busy.
      120);
}

}  // namespace
}  // namespace plat
