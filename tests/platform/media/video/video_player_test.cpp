#include "platform/media/video/video_player.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/media/video/loopback_http_server.h"
#include "platform/media/media_fixtures.h"
#include "platform/time/clock.h"

namespace plat {
namespace {

using namespace std::chrono_literals;
using mediatest::LoopbackHttpServer;
using mediatest::TempDir;

TEST(StandInPlayer, ShowsTheAddressUntilClosedAndCallsBackOnce) {
  VirtualClock clock;
  auto player = makeStandInPlayer(clock);
  int done = 0;
  player->play("http://example.invalid/Books/Assets/Pebbleby/hero1.m4v",
               [&](const Result<>& ended) { done += ended.ok(); });
  EXPECT_TRUE(player->isShowing());
  EXPECT_EQ(player->url(), "http://example.invalid/Books/Assets/Pebbleby/hero1.m4v");
  player->pump();
  EXPECT_EQ(done, 0);
  player->close();
  player->close();
  EXPECT_FALSE(player->isShowing());
  EXPECT_EQ(done, 1);
  // A second video while one shows ends the first.
  int first = 0, second = 0;
  player->play("http://a/1.m4v", [&](const Result<>&) { ++first; });
  player->play("http://a/2.m4v", [&](const Result<>&) { ++second; });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(player->url(), "http://a/2.m4v");
}

// Without a real player nothing else would ever end the clip: it ends by itself after the clip's
// length, on whichever clock the app runs (virtual headless, real in a window).
TEST(StandInPlayer, EndsByItselfAfterTheClipsLength) {
  VirtualClock clock;
  auto player = makeStandInPlayer(clock, [](const std::string& url) { return url.ends_with("1.m4v") ? 5000.0 : 6000.0; });
  int done = 0;
  player->play("http://a/1.m4v", [&](const Result<>& ended) { done += ended.ok(); });
  clock.advance(4990);
  player->pump();
  EXPECT_TRUE(player->isShowing());
  clock.advance(20);
  player->pump();
  EXPECT_FALSE(player->isShowing());
  EXPECT_EQ(done, 1);
  player->play("http://a/hero2.m4v", [&](const Result<>& ended) { done += ended.ok(); });
  clock.advance(5990);
  player->pump();
  EXPECT_EQ(done, 1);
  clock.advance(20);
  player->pump();
  player->pump();
  EXPECT_EQ(done, 2);
  // Told no length, it stands in for the usual clip.
  auto plain = makeStandInPlayer(clock);
  plain->play("http://a/x.m4v", [&](const Result<>& ended) { done += ended.ok(); });
  clock.advance(kStandInClipMs + 1);
  plain->pump();
  EXPECT_EQ(done, 3);

  RealClock real;
  auto windowed = makeStandInPlayer(real, [](const std::string&) { return 50.0; });
  std::atomic<bool> ended{false};
  windowed->play("http://a/hero1.m4v", [&](const Result<>&) { ended = true; });
  for (int i = 0; i < 400 && !ended; ++i) {
    windowed->pump();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(ended);
}

#ifdef PEBBLE_HAVE_MPV

// libmpv with no window and no sound, pumped by the test as the app's loop would.
class MpvHeadless : public ::testing::Test {
 protected:
  std::unique_ptr<VideoPlayer> player = makeMpvPlayer(2.0, true, [this] { ++wakeups; });
  std::atomic<int> wakeups{0};
  int done = 0;
  std::thread::id doneThread;
  std::string why;  // the reason of the last failed load

  // Plays url and pumps until it calls back (or limit passes), then a little longer to catch a second call.
  std::chrono::duration<double> playToEnd(const std::string& url, std::chrono::seconds limit = 10s) {
    auto start = std::chrono::steady_clock::now();
    why.clear();
    player->play(url, [this](const Result<>& ended) {
      ++done;
      doneThread = std::this_thread::get_id();
      if (!ended) why = ended.reason();
    });
    while (done == 0 && std::chrono::steady_clock::now() - start < limit) {
      player->pump();
      std::this_thread::sleep_for(5ms);
    }
    auto took = std::chrono::steady_clock::now() - start;
    for (int i = 0; i < 30; ++i) {
      player->pump();
      std::this_thread::sleep_for(10ms);
    }
    return took;
  }
};

TEST_F(MpvHeadless, EveryWayAVideoEndsCallsBackExactlyOnce) {
  TempDir dir;
  std::string clip = dir.file("clip.mp4");
  std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=96x64:rate=15 -t 1.5 -pix_fmt yuv420p "
                    "-movflags +faststart '" + clip + "' </dev/null";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ffmpeg could not make a test clip";
  LoopbackHttpServer server(dir.path.string());
  LoopbackHttpServer stalled(dir.path.string(), true);
  const std::string closed = std::to_string(LoopbackHttpServer::closedPort());
  struct Case {
    const char* what;
    std::string url;
    double atLeastS, atMostS;
    std::string why;  // of a failed load, "" for a video that played
  };
  const Case cases[] = {
      {"plays to its end", server.base() + "clip.mp4", 1.2, 8, ""},
      {"404", server.base() + "Books/Assets/Pebbleby/missing.m4v", 0, 3, "loading failed"},
      {"closed port", "http://127.0.0.1:" + closed + "/clip.mp4", 0, 3,
       "no server of this user listens at 127.0.0.1:" + closed},
      {"stalled server", stalled.base() + "clip.mp4", 1.5, 8, "loading failed"},  // the 2 s network timeout
      {"not a remote address", "file://" + clip, 0, 1, "it is not an http or https address"},
  };
  for (const auto& c : cases) {
    done = 0;
    double took = playToEnd(c.url).count();
    std::printf("video %s: called back after %.2f s\n", c.what, took);
    EXPECT_EQ(done, 1) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
    EXPECT_EQ(doneThread, std::this_thread::get_id()) << c.what;
    EXPECT_FALSE(player->isShowing()) << c.what;
    EXPECT_GE(took, c.atLeastS) << c.what;
    EXPECT_LE(took, c.atMostS) << c.what;
  }
  EXPECT_GE(stalled.connections(), 1);
  EXPECT_GT(wakeups, 0);
}

// Another account's server on a loopback port, however its address is written: the player fetches
// nothing from it and ends as after a failed load. (Root makes its socket as that account: the
// kernel records the thread's filesystem uid as the socket's owner.)
TEST_F(MpvHeadless, AnotherAccountsLoopbackServerIsNeverFetchedFrom) {
  if (::geteuid() != 0) GTEST_SKIP() << "listening as another account needs root";
  TempDir dir;
  std::ofstream(dir.file("clip.mp4")) << "not fetched";
  ::setfsuid(65534);
  LoopbackHttpServer foreign(dir.path.string());
  ::setfsuid(0);
  const std::string port = foreign.base().substr(foreign.base().rfind(':'));
  for (const std::string host : {"127.0.0.1", "localhost", "127.1", "0.0.0.0", "[::ffff:127.0.0.1]"}) {
    SCOPED_TRACE(host);
    done = 0;
    const double took = playToEnd("http://" + host + port + "clip.mp4").count();
    EXPECT_EQ(done, 1);
    EXPECT_NE(why.find("is another user's (uid 65534)"), std::string::npos) << why;
    EXPECT_FALSE(player->isShowing());
    EXPECT_LE(took, 2);
  }
  EXPECT_EQ(foreign.connections(), 0);
}

TEST_F(MpvHeadless, ClosingAShownPlayerCallsBackOnceAndStopsIt) {
  TempDir dir;
  LoopbackHttpServer stalled(dir.path.string(), true);
  player->play(stalled.base() + "slow.m4v", [this](const Result<>& ended) { done += ended.ok(); });
  EXPECT_TRUE(player->isShowing());
  EXPECT_EQ(player->url(), stalled.base() + "slow.m4v");
  player->pump();
  auto start = std::chrono::steady_clock::now();
  player->close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(player->isShowing());
  for (int i = 0; i < 20; ++i) {
    player->pump();
    std::this_thread::sleep_for(10ms);
  }
  player->close();
  EXPECT_EQ(done, 1);
}

#endif

}  // namespace
}  // namespace plat
