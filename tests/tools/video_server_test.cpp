// The run command's video server: scripts/video-server.sh started with a stand-in app that
// records its arguments and waits, while the test fetches from the server it was given.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A path that cannot be opened gives an empty string rather than an error, so finish() can poll rc
// before the shell has created it.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the whole text is in the file
  // before the next step looks at it.
  std::ofstream(p, std::ios::binary) << text;
}

// Polls pred about every 20 ms on the steady clock, which changes to the system time do not move.
// The check after the loop still counts a condition that came true during the last sleep.
template <class Pred>
bool waitFor(Pred pred, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return pred();
}

// One HTTP/1.1 request to 127.0.0.1:port (lighttpd answers ranges only in 1.1, as the player
// speaks); the whole response, or "" when nothing answers.
std::string httpGet(int port, const std::string& path, const std::string& extraHeaders = "") {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return "";
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string response;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    // Connection: close makes the server end the connection after its answer, which is what ends
    // the read loop below. Each extra header must bring its own CRLF, because the closing blank
    // line follows directly.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extraHeaders + "\r\n";
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      ssize_t n;
      while ((n = read(fd, buffer, sizeof buffer)) > 0) response.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return response;
}

// A socket of this process listening on 127.0.0.1:port, closed when the object goes. (Reused
// address: an earlier test's connections may still linger on the port; a listener still excludes.)
class HeldPort {
 public:
  explicit HeldPort(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    int yes = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    held_ = bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 4) == 0;
  }
  ~HeldPort() {
    if (fd_ >= 0) close(fd_);
  }
  HeldPort(HeldPort&& o) noexcept : fd_(std::exchange(o.fd_, -1)), held_(o.held_) {}
  HeldPort& operator=(HeldPort&&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

class VideoServerScript : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pebble-video-server-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    clip_ = std::string(4000, '\0');
    for (std::size_t i = 0; i < clip_.size(); ++i) clip_[i] = static_cast<char>(i * 7 % 251);
    writeFile(dir_ / "build/videos/Books/Assets/Pebbleby/hero1.m4v", clip_);
    // The stand-in app: its parent (the script), one argument a line, then wait until the test lets it end.
    writeFile(dir_ / "app.sh",
              "#!/bin/sh\necho $PPID > \"" + (dir_ / "parent").string() + "\"\n"
              "printf '%s\\n' \"$@\" > \"" + (dir_ / "args.part").string() + "\"\n"
              "mv \"" + (dir_ / "args.part").string() + "\" \"" + (dir_ / "args").string() + "\"\n"
              "while [ ! -e \"" + (dir_ / "done").string() + "\" ]; do sleep 0.05; done\n"
              "touch \"" + (dir_ / "ended").string() + "\"\nexit 7\n");
    fs::permissions(dir_ / "app.sh", fs::perms::owner_all);
    fs::create_directories(dir_ / "tmp");
  }
  // The stand-in app is let go first, so that nothing of a failed test keeps running.
  void TearDown() override {
    writeFile(dir_ / "done", "");
    if (fs::exists(dir_ / "args")) waitFor([&] { return fs::exists(dir_ / "ended"); }, 5s);
    fs::remove_all(dir_);
  }

  // The first of the ten ports the script tries: a block of its own for each test process, so
  // that tests running side by side do not take each other's.
  static int firstPort() { return 20000 + getpid() % 2000 * 10; }

  // Starts the script in the background with the app's arguments.
  void start(const std::string& appArgs) {
    fs::remove(dir_ / "args");
    fs::remove(dir_ / "done");
    fs::remove(dir_ / "rc");
    fs::remove(dir_ / "ended");
    const std::string command = "(XDG_CONFIG_HOME='" + (dir_ / "config").string() + "' TMPDIR='" +
                                (dir_ / "tmp").string() + "' PEBBLE_VIDEO_PORT=" + std::to_string(firstPort()) +
                                " bash '" PEBBLE_SOURCE_DIR "/scripts/video-server.sh' '" +
                                (dir_ / "build").string() + "' '" + (dir_ / "app.sh").string() + "' " + appArgs +
                                " 2>'" + (dir_ / "stderr").string() + "'; echo $? > '" + (dir_ / "rc").string() +
                                "') &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return fs::exists(dir_ / "args"); })) << readFile(dir_ / "stderr");
  }
  // Lets the app end; returns the script's exit status.
  std::string finish() {
    writeFile(dir_ / "done", "");
    EXPECT_TRUE(waitFor([&] { return !readFile(dir_ / "rc").empty() && fs::exists(dir_ / "ended"); }));
    return readFile(dir_ / "rc");
  }
  std::string args() { return readFile(dir_ / "args"); }
  // The port of the local server named in the app's arguments, or 0.
  int localPort() {
    const std::string a = args();
    const std::string prefix = "--video-server\nhttp://127.0.0.1:";
    std::size_t at = a.find(prefix);
    return at == std::string::npos ? 0 : std::atoi(a.c_str() + at + prefix.size());
  }

  fs::path dir_;
  std::string clip_;
};

TEST_F(VideoServerScript, ServesTheClipsWithByteRangesWhileTheAppRunsAndStopsAfter) {
  start("--headless 'two words'");
  // 10 characters, a newline and 9 more make the 20 compared; the quoted argument has to arrive
  // unsplit.
  EXPECT_EQ(args().substr(0, 20), "--headless\ntwo words") << args();
  const int port = localPort();
  ASSERT_GT(port, 0) << args() << readFile(dir_ / "stderr");
  EXPECT_NE(args().find("http://127.0.0.1:" + std::to_string(port) + "/\n"), std::string::npos) << args();

  // Both ends of a byte range are inclusive, so 100-149 asks for 50 bytes.
  const std::string ranged = httpGet(port, "/Books/Assets/Pebbleby/hero1.m4v", "Range: bytes=100-149\r\n");
  EXPECT_NE(ranged.find(" 206 "), std::string::npos) << ranged.substr(0, 300);
  EXPECT_NE(ranged.find("Content-Type: video/mp4"), std::string::npos) << ranged.substr(0, 300);
  EXPECT_NE(ranged.find("Content-Range: bytes 100-149/4000"), std::string::npos) << ranged.substr(0, 300);
  const std::size_t body = ranged.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_TRUE(ranged.substr(body + 4) == clip_.substr(100, 50)) << "wrong bytes in the range";

  EXPECT_NE(httpGet(port, "/Books/Assets/Pebbleby/missing.m4v").find(" 404 "), std::string::npos);
  // Nothing outside the clips folder is reachable.
  EXPECT_EQ(httpGet(port, "/../app.sh").find(" 200 "), std::string::npos);

  EXPECT_EQ(finish(), "7\n") << "the app's exit status is the run's";
  // An empty answer means that nothing accepted the connection; the server may need a moment to
  // go, hence the polling.
  EXPECT_TRUE(waitFor([&] { return httpGet(port, "/Books/Assets/Pebbleby/hero1.m4v").empty(); }))
      << "the server outlived the app";
}

TEST_F(VideoServerScript, RemembersAGivenServerUntilTheLocalOneIsAskedFor) {
  start("--video-server https://cdn.example.org/v/ --headless");
  // The script is expected to put the server option behind the app's own arguments.
  EXPECT_EQ(args(), "--headless\n--video-server\nhttps://cdn.example.org/v/\n");
  finish();
  EXPECT_EQ(readFile(dir_ / "config/pebblelite/video-server"), "https://cdn.example.org/v/\n");

  // No server is named this time, so the address must come from the config file of the first run.
  start("--headless");
  EXPECT_EQ(args(), "--headless\n--video-server\nhttps://cdn.example.org/v/\n");
  finish();

  start("--video-server=local");
  EXPECT_GT(localPort(), 0) << args();
  finish();
  EXPECT_FALSE(fs::exists(dir_ / "config/pebblelite/video-server"));

  // Only http and https are remembered; the app itself refuses the rest with its own message.
  start("--video-server ftp://example.org/");
  EXPECT_EQ(args(), "--video-server\nftp://example.org/\n");
  finish();
  EXPECT_FALSE(fs::exists(dir_ / "config/pebblelite/video-server"));
  // start() truncates stderr on each run, so the text found here belongs to the ftp run alone.
  EXPECT_NE(readFile(dir_ / "stderr").find("not remembering"), std::string::npos);
}

// Without a server of its own the script says so and tells the app there is none: the app's own
// default port may be anyone's.
TEST_F(VideoServerScript, WithoutClipsTheAppIsToldThereIsNoServer) {
  fs::remove_all(dir_ / "build/videos");
  start("--headless");
  EXPECT_EQ(args(), "--headless\n--video-server\nnone\n");
  EXPECT_EQ(finish(), "7\n");
  EXPECT_NE(readFile(dir_ / "stderr").find("runs without its video server"), std::string::npos);
}

// A port something else listens on is passed over; when all ten are taken the app gets no
// server rather than one of theirs.
TEST_F(VideoServerScript, TheAppIsOnlyEverGivenAPortTheScriptTookItself) {
  {
    HeldPort first(firstPort());
    ASSERT_TRUE(first.held());
    start("--headless");
    EXPECT_EQ(localPort(), firstPort() + 1) << args() << readFile(dir_ / "stderr");
    finish();
  }
  std::vector<HeldPort> all;
  for (int p = firstPort(); p < firstPort() + 10; ++p) {
    all.emplace_back(p);
    ASSERT_TRUE(all.back().held()) << p;
  }
  start("--headless");
  EXPECT_EQ(args(), "--headless\n--video-server\nnone\n");
  finish();
  EXPECT_NE(readFile(dir_ / "stderr").find("did not start on ports"), std::string::npos) << readFile(dir_ / "stderr");
}

// SIGKILL leaves the script no time to clean up: its server must still end with it, and no file
// of it stay behind.
TEST_F(VideoServerScript, KilledOutrightTheScriptTakesItsServerAndFilesWithIt) {
  start("--headless");
  const int port = localPort();
  ASSERT_GT(port, 0) << args() << readFile(dir_ / "stderr");
  ASSERT_NE(httpGet(port, "/Books/Assets/Pebbleby/hero1.m4v").find(" 200 "), std::string::npos);
  const pid_t script = std::atoi(readFile(dir_ / "parent").c_str());
  ASSERT_GT(script, 1);
  ASSERT_EQ(kill(script, SIGKILL), 0);
  EXPECT_TRUE(waitFor([&] { return httpGet(port, "/Books/Assets/Pebbleby/hero1.m4v").empty(); }, 2s))
      << "the server outlived the script";
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "files left in the temporary folder";
  finish();  // the app, which the script's end leaves running
}

}  // namespace
