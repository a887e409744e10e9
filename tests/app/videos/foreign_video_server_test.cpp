// Another account on the family computer runs a web server on the app's default video port. The
// real executable, in a real window with libmpv, in a network of its own (so that the port is
// free for the other account whatever else runs here), is run as a second ordinary account and
// opens the video page's first clip: the other server must receive no request and the console
// must say why; started through the launcher, the user's own server plays the same clip.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/shell/app_harness.h"
#include "tests/e2e/child_run.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/support/ordinary_user.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The child's account; the other account is nobody.
constexpr uid_t kChildUid = 65533;
constexpr const char* kClip = "Books/Assets/Pebbleby/cook1.m4v";

// Run in the new network: brings loopback up, starts the other account's lighttpd on 8765 (with
// an access log) and runs the rest of the arguments as the child's account.
constexpr const char* kNetworkScript = R"(set -u
dir=$1 lighttpd=$2
shift 2
ip link set lo up || exit 90
setpriv --reuid=65534 --regid=65534 --clear-groups "$lighttpd" -D -f "$dir/other.conf" 2>"$dir/other/errors" &
other=$!
for _ in $(seq 50); do (exec 3<>/dev/tcp/127.0.0.1/8765) 2>/dev/null && break; sleep 0.1; done
setpriv --reuid=65533 --regid=65533 --clear-groups "$@" >"$dir/child/stdout.txt" 2>"$dir/child/stderr.txt"
code=$?
kill "$other"
wait "$other"
exit "$code"
)";

std::optional<std::string> tool(const std::string& name) {
  if (auto found = e2e::findOnPath(name)) return found;
  const std::string sbin = "/usr/sbin/" + name;
  return ::access(sbin.c_str(), X_OK) == 0 ? std::optional(sbin) : std::nullopt;
}

TEST(ForeignVideoServer, AnotherAccountsServerGetsNoRequestAndTheUsersOwnPlays) {
#ifndef PEBBLE_HAVE_MPV
  GTEST_SKIP() << "built without libmpv";
#endif
  if (::geteuid() != 0) GTEST_SKIP() << "a network of its own and two accounts need root";
  const auto unshare = tool("unshare"), setpriv = tool("setpriv"), ip = tool("ip"), lighttpd = tool("lighttpd"),
             xvfbBinary = tool("Xvfb"), bash = tool("bash");
  if (!unshare || !setpriv || !ip || !lighttpd || !xvfbBinary || !bash)
    GTEST_SKIP() << "needs unshare, setpriv, ip, lighttpd, Xvfb and bash";
  if (std::system((*unshare + " -n true 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "unshare -n is refused here";
  if (std::string why = testsupport::ordinaryUserCannotRun(PEBBLE_BINARY, PEBBLE_TEST_CONTENT_DIR, kChildUid);
      !why.empty())
    GTEST_SKIP() << why;
  const fs::path buildDir = fs::path(PEBBLE_TEST_CONTENT_DIR).parent_path();
  ASSERT_TRUE(fs::exists(buildDir / "videos" / kClip)) << "the clips are not generated";
  e2e::XvfbServer xvfb(*xvfbBinary);
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not report a display";

  testing::TempFolder dir("foreign-server");
  const fs::path root(dir.str()), other = root / "other", child = root / "child";
  fs::create_directories(other / "Books/Assets/Pebbleby");
  std::ofstream(other / kClip) << "the other account's own file";
  dir.write("other.conf", "server.document-root = \"" + other.string() +
                              "\"\n"
                              "server.bind = \"127.0.0.1\"\n"
                              "server.port = 8765\n"
                              "server.modules = (\"mod_accesslog\")\n"
                              "accesslog.filename = \"" + (other / "access.log").string() + "\"\n");
  dir.write("network.sh", kNetworkScript);
  // The menu's TV icon, then the video page's first clip, in a 1024x640 window.
  dir.write("events.txt",
            "at 1500 tap 445.44 262.4\n"
            "at 2500 tap 158.72 118.4\n"
            "at 3500 dump " + (child / "clip.json").string() + "\n"
            "at 3700 quit\n");

  const std::vector<std::string> appArgs = {"--content", PEBBLE_TEST_CONTENT_DIR, "--documents", (child / "docs").string(),
                                            "--temp", (child / "temp").string(), "--pictures",
                                            (child / "pictures").string(), "--events", dir.file("events.txt")};
  const std::string launcher = std::string(PEBBLE_SOURCE_DIR) + "/scripts/video-server.sh";
  struct Case {
    const char* what;
    std::vector<std::string> command;
    std::string url;  // the clip's address in the dump
    bool plays;
  };
  const Case cases[] = {
      {"the app's default address", {PEBBLE_BINARY}, "http://127.0.0.1:8765/", false},
      {"a loopback name given by the user", {PEBBLE_BINARY, "--video-server", "http://localhost:8765/"},
       "http://localhost:8765/", false},
      // 8765 is taken, so the launcher's own server is on the next port.
      {"the launcher's own server", {*bash, launcher, buildDir.string(), PEBBLE_BINARY}, "http://127.0.0.1:8766/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(other / "access.log").close();  // each case's requests alone
    testsupport::handToOrdinaryUser(other);
    fs::remove_all(child);
    for (const char* sub : {"docs", "temp", "pictures", "config", "tmp"}) fs::create_directories(child / sub);
    testsupport::handToOrdinaryUser(child, kChildUid);
    std::vector<std::string> argv = {*unshare, "-n", *bash, dir.file("network.sh"), root.string(), *lighttpd};
    argv.insert(argv.end(), c.command.begin(), c.command.end());
    argv.insert(argv.end(), appArgs.begin(), appArgs.end());
    const e2e::ChildResult r =
        e2e::runChild(argv,
                      {{"SDL_VIDEODRIVER", "x11"},
                       {"DISPLAY", xvfb.display()},
                       {"LIBGL_ALWAYS_SOFTWARE", "1"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"ASAN_OPTIONS", "detect_leaks=0"},  // the GL driver's own allocations outlive the process
                       {"HOME", child.string()},
                       {"XDG_CONFIG_HOME", (child / "config").string()},
                       {"TMPDIR", (child / "tmp").string()}},
                      {"PEBBLE_VIDEO_SERVER", "SDL_RENDER_DRIVER"}, dir.file("run-stdout.txt"),
                      dir.file("run-stderr.txt"), std::chrono::seconds(90));
    const std::string err = dir.read("child/stderr.txt");
    ASSERT_FALSE(r.timedOut) << err;
    EXPECT_EQ(r.exitCode, 0) << dir.read("run-stderr.txt") << err;

    const nlohmann::json dump = nlohmann::json::parse(dir.read("child/clip.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << err;
    EXPECT_EQ(dump["scene"], "content.page.videopage");
    if (c.plays) {
      EXPECT_EQ(dump["video"].value("showing", false), true) << err;
      EXPECT_EQ(dump["video"].value("url", ""), c.url + kClip);
      EXPECT_EQ(err.find("pebblelite: video"), std::string::npos) << err;
    } else {
      EXPECT_EQ(dump["video"].value("showing", true), false) << "the clip ends as a failed load does";
      EXPECT_NE(err.find("pebblelite: video " + c.url + kClip +
                         " not played: the server at 127.0.0.1:8765 is another user's (uid 65534)"),
                std::string::npos)
          << err;
    }
    EXPECT_EQ(dir.read("other/access.log"), "") << "the other account's server was asked";
  }
}

}  // namespace
}  // namespace app
