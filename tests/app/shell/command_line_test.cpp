// The pebblelite executable itself: options, --events scripts, and a launch that remembers.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/options.h"
#include "platform/system/json_store.h"
#include "support/ordinary_user.h"
#include "support/scoped_env.h"
#include "app/book/word_table.h"
#include "tests/app/shell/app_harness.h"
#include "platform/speech/forced_aligner.h"
#include "tests/platform/audio/test_sounds.h"
#include "tests/support/reading_set.h"

namespace app {
namespace {

using testing::TempFolder;

struct RunResult {
  int code;
  std::string out;  // stdout and stderr together
};

// prefix: e.g. the ordinary user's setpriv. A run that hangs is ended by timeout (status 124).
RunResult runApp(const std::string& args, const std::string& prefix = "") {
  // The child's exit code is what is checked here; leaks are checked in-process by the other tests.
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 120 ") +
                          prefix + "'" + PEBBLE_BINARY + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, ""};
  std::string out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string headless(const TempFolder& docs) {
  return "--headless --content '" PEBBLE_TEST_CONTENT_DIR "' --documents '" + docs.str() + "' --temp '" +
         docs.file("tmp") + "' --pictures '" + docs.file("pictures") + "' --video-server http://127.0.0.1:9/ ";
}

const plat::Json* findField(const plat::Json& node, const std::string& field) {
  if (node.value("field", "") == field) return &node;
  if (node.contains("children"))
    for (const plat::Json& c : node["children"])
      if (const plat::Json* found = findField(c, field)) return found;
  return nullptr;
}

TEST(CommandLineTest, HelpVersionAndBadOptions) {
  const RunResult help = runApp("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--video-server URL"), std::string::npos);
  const RunResult version = runApp("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_NE(version.out.find("pebblelite " PEBBLE_VERSION), std::string::npos);
  for (const ExitStatusDoc& d : exitStatusDocs())
    EXPECT_NE(help.out.find(std::to_string(static_cast<int>(d.status)) + "  " + std::string(d.meaning)), std::string::npos)
        << help.out;
  const std::pair<const char*, const char*> bad[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--screen 12", "--screen wants WxH"},
      {"--events", "--events wants a value"},
  };
  for (const auto& [args, message] : bad) {
    SCOPED_TRACE(args);
    const RunResult r = runApp(args);
    EXPECT_EQ(r.code, kExitRefused);
    EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
  }
}

// Each way of ending has its own status: a scripted dump that cannot be written is not mistaken
// for another pebblelite holding the folder (1).
TEST(CommandLineTest, AScriptedDumpThatCannotBeWrittenEndsWithItsOwnStatus) {
  TempFolder docs("cli");
  docs.write("events.txt", "at 100 dump " + docs.file("missing/dump.json") + "  # no such folder\nat 200 quit\n");
  const RunResult r = runApp(headless(docs) + "--events '" + docs.file("events.txt") + "'");
  EXPECT_EQ(r.code, kExitScriptOutput) << r.out;
  EXPECT_NE(r.out.find("pebblelite: line 1: cannot write the dump " + docs.file("missing/dump.json") +
                       " (No such file or directory)\n"),
            std::string::npos)
      << r.out;
}

// A window that cannot be opened is named with SDL's reason and a status of its own, not a crash.
TEST(CommandLineTest, AWindowThatCannotOpenEndsWithWhyAndItsOwnStatus) {
  TempFolder docs("cli");
  const RunResult r = runApp("--content '" PEBBLE_TEST_CONTENT_DIR "' --documents '" + docs.str() + "' --temp '" +
                                 docs.file("tmp") + "' --pictures '" + docs.file("pictures") + "' --video-server none",
                             "env SDL_VIDEODRIVER=no-such-driver ");
  EXPECT_EQ(r.code, kExitNoWindow) << r.out;
  EXPECT_NE(r.out.find("pebblelite: cannot start SDL video: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("no-such-driver"), std::string::npos) << "SDL's words name the driver: " << r.out;
}

TEST(CommandLineTest, AMalformedScriptLineIsNamedAndFails) {
  TempFolder docs("cli");
  docs.write("events.txt", "at 10 tap 1 2\n\nat 20 jump 3 4\n");
  const RunResult r = runApp(headless(docs) + "--events '" + docs.file("events.txt") + "'");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("events.txt:3:"), std::string::npos) << r.out;
  EXPECT_FALSE(docs.exists("pebblelite.json")) << "nothing ran";
}

TEST(CommandLineTest, ARefusedVideoServerIsReportedAtStart) {
  TempFolder docs("cli");
  docs.write("events.txt", "at 100 quit\n");
  const RunResult r = runApp(headless(docs) + "--video-server 'ftp://example.org/' --events '" +
                             docs.file("events.txt") + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("ftp://example.org/"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("videos will not play"), std::string::npos) << r.out;
}

// Mute on the menu, end through the exit event, start again: the new launch comes up muted.
TEST(CommandLineTest, MutedThenExitedComesBackMuted) {
  TempFolder docs("cli");
  // A 1024x640 desktop window: a 512 x 320 content area, the toggle at (483.5, 28.5).
  docs.write("mute.txt", "at 300 tap 483.5 28.5\nat 400 exit\n");
  docs.write("look.txt", "at 300 dump " + docs.file("menu.json") + "\nat 400 quit\n");
  const RunResult first = runApp(headless(docs) + "--window 1024x640 --events '" + docs.file("mute.txt") + "'");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(docs.read("pebblelite.json"), R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");

  const RunResult second = runApp(headless(docs) + "--window 1024x640 --events '" + docs.file("look.txt") + "'");
  ASSERT_EQ(second.code, 0) << second.out;
  const plat::Result<plat::Json> dump = plat::decodeJson(docs.read("menu.json"), 64);
  ASSERT_TRUE(dump) << second.out;
  EXPECT_EQ((*dump)["scene"], "content.page.menu");
  const plat::Json* on = findField((*dump)["root"], "audio_on");
  ASSERT_NE(on, nullptr);
  EXPECT_EQ((*on)["alpha"], 0) << "the sound-on image is transparent: muted";
}

// The app running in the background, to be signalled; its output goes to a file.
class Background {
 public:
  // prefix: a command the app is run under (setpriv, say), with its full path.
  Background(const std::string& args, const std::string& outFile, const std::vector<std::string>& prefix = {}) {
    std::vector<std::string> argv = prefix;
    argv.push_back(PEBBLE_BINARY);
    std::istringstream words(args);
    for (std::string w; words >> std::quoted(w, '\'');) argv.push_back(w);
    std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e)
      if (!std::string(*e).starts_with("SDL_") && !std::string(*e).starts_with("ASAN_OPTIONS=")) env.push_back(*e);
    std::vector<char*> a, e;
    for (auto& w : argv) a.push_back(w.data());
    a.push_back(nullptr);
    for (auto& v : env) e.push_back(v.data());
    e.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      const rlimit noCore{0, 0};  // SIGQUIT's core dump is not wanted in a test folder
      ::setrlimit(RLIMIT_CORE, &noCore);
      const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execve(a[0], a.data(), e.data());
      ::_exit(127);
    }
  }
  ~Background() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void signal(int sig) const { ::kill(pid_, sig); }
  // The wait status, or -1 when it has not ended within the limit.
  int wait(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
};

bool appears(const std::string& path, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A closed terminal (SIGHUP) saves like SIGTERM; SIGQUIT keeps its default; while one run holds
// the documents folder a second one refuses to start rather than overwrite its record later.
TEST(CommandLineTest, HangupSavesQuitDumpsAndASecondRunIsRefused) {
  TempFolder docs("cli");
  // Mute, show that the start is over, then run on (a day of virtual time) until signalled.
  docs.write("mute.txt", "at 300 tap 483.5 28.5\nat 400 dump " + docs.file("up.json") + "\nat 86400000 quit\n");
  const std::string args = headless(docs) + "--window 1024x640 --events '" + docs.file("mute.txt") + "'";
  {
    Background first(args, docs.file("first.out"));
    ASSERT_TRUE(appears(docs.file("up.json"), std::chrono::seconds(60))) << docs.read("first.out");
    const RunResult second = runApp(args);
    EXPECT_EQ(second.code, 1) << second.out;
    EXPECT_NE(second.out.find("another pebblelite is already running with the documents folder " + docs.str()),
              std::string::npos)
        << second.out;
    first.signal(SIGHUP);
    const int status = first.wait(std::chrono::seconds(30));
    ASSERT_TRUE(WIFEXITED(status)) << status << docs.read("first.out");
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(docs.read("pebblelite.json"), R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
  }
  std::filesystem::remove(docs.file("pebblelite.json"));
  std::filesystem::remove(docs.file("up.json"));
  Background quitted(args, docs.file("quit.out"));
  ASSERT_TRUE(appears(docs.file("up.json"), std::chrono::seconds(60))) << docs.read("quit.out");
  quitted.signal(SIGQUIT);
  const int status = quitted.wait(std::chrono::seconds(30));
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGQUIT);
  // The lock went with the process: the next run starts.
  docs.write("quit.txt", "at 100 quit\n");
  EXPECT_EQ(runApp(headless(docs) + "--events '" + docs.file("quit.txt") + "'").code, 0);
}

// As an ordinary user: a settings file the user cannot read, or may not write, is left exactly
// as it is (one line says why), and a FIFO in its place neither blocks the start nor is replaced.
TEST(CommandLineTest, SettingsFilesTheUserMayNotReadOrWriteAreLeftAlone) {
  if (std::string why = testsupport::ordinaryUserCannotRun(PEBBLE_BINARY, PEBBLE_TEST_CONTENT_DIR); !why.empty())
    GTEST_SKIP() << why;
  const std::string kept = R"({"Appdb":{"volume":1,"bookMark":7,"colorlevel":1,"puzzlelevel":1}})";
  struct Case {
    const char* what;
    mode_t mode;  // 0: a FIFO
    const char* said;
  };
  const Case cases[] = {
      {"unreadable", 0000, "cannot read the settings file"},
      {"read-only", 0444, "is read-only; settings are not saved"},
      {"a FIFO", 0, "(not a regular file); settings will not be saved this run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder docs("cli");
    const std::string file = docs.file("pebblelite.json");
    if (c.mode) {
      docs.write("pebblelite.json", kept);
      ::chmod(file.c_str(), c.mode);
    } else {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    }
    // Mute, then the exit event, which saves.
    docs.write("mute.txt", "at 300 tap 483.5 28.5\nat 400 exit\n");
    testsupport::handToOrdinaryUser(docs.str());
    const RunResult r = runApp(headless(docs) + "--window 1024x640 --events '" + docs.file("mute.txt") + "'",
                               testsupport::asOrdinaryUser());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    if (c.mode) {
      EXPECT_EQ(st.st_mode & 07777, c.mode);
      EXPECT_EQ(docs.read("pebblelite.json"), kept);
    } else {
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
  }
}

// As an ordinary user: a documents folder the user may only read is said once at start, and a
// second run on it is refused just as on a writable one (its lock lives in the user's runtime
// folder then); the first run's saves leave the family's file as it was, without another word.
TEST(CommandLineTest, AReadOnlyDocumentsFolderIsSaidOnceAndStillHeldByOneRun) {
  if (std::string why = testsupport::ordinaryUserCannotRun(PEBBLE_BINARY, PEBBLE_TEST_CONTENT_DIR); !why.empty())
    GTEST_SKIP() << why;
  TempFolder docs("cli");
  testsupport::ScopedEnv env;  // the user's runtime folder, inside the test's own
  env.set("XDG_RUNTIME_DIR", nullptr);
  env.set("TMPDIR", docs.file("run").c_str());
  const std::string kept = R"({"Appdb":{"volume":1,"bookMark":7,"colorlevel":1,"puzzlelevel":1}})";
  std::filesystem::create_directory(docs.file("shelf"));
  docs.write("shelf/pebblelite.json", kept);
  // Mute, then the suspend event, which saves; show that the start is over; run on until signalled.
  docs.write("mute.txt", "at 300 tap 483.5 28.5\nat 350 suspend\nat 360 resume\nat 400 dump " + docs.file("up.json") +
                             "\nat 86400000 quit\n");
  testsupport::handToOrdinaryUser(docs.str());
  ASSERT_EQ(::chmod(docs.file("shelf").c_str(), 0555), 0);
  const std::string args = "--headless --content '" PEBBLE_TEST_CONTENT_DIR "' --documents '" + docs.file("shelf") +
                           "' --temp '" + docs.file("tmp") + "' --pictures '" + docs.file("pictures") +
                           "' --video-server http://127.0.0.1:9/ --window 1024x640 ";
  const std::vector<std::string> drop = testsupport::asOrdinaryUser().empty()
                                            ? std::vector<std::string>{}
                                            : std::vector<std::string>{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                                                       "--clear-groups"};
  Background first(args + "--events '" + docs.file("mute.txt") + "'", docs.file("first.out"), drop);
  ASSERT_TRUE(appears(docs.file("up.json"), std::chrono::seconds(60))) << docs.read("first.out");
  docs.write("quit.txt", "at 100 quit\n");
  const RunResult second = runApp(args + "--events '" + docs.file("quit.txt") + "'", testsupport::asOrdinaryUser());
  EXPECT_EQ(second.code, kExitAnotherRun) << second.out;
  EXPECT_NE(second.out.find("another pebblelite is already running with the documents folder " + docs.file("shelf")),
            std::string::npos)
      << second.out;
  const std::string runtime = docs.file("run/pebblelite-" + std::to_string(::geteuid() == 0 ? testsupport::kOrdinaryUid : ::getuid()));
  int locks = 0;
  for (const auto& e : std::filesystem::directory_iterator(runtime)) locks += e.path().filename().string().starts_with("documents-");
  EXPECT_EQ(locks, 1) << "the lock lives in the runtime folder";
  first.signal(SIGHUP);  // saves again, as a closed window does
  const int status = first.wait(std::chrono::seconds(30));
  ASSERT_TRUE(WIFEXITED(status)) << status << docs.read("first.out");
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string said = docs.read("first.out");
  EXPECT_NE(said.find("cannot write into the folder " + docs.file("shelf") + " (Permission denied); settings will not be saved"),
            std::string::npos)
      << said;
  std::size_t lines = 0;
  for (std::size_t at = said.find("pebblelite:"); at != std::string::npos; at = said.find("pebblelite:", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << "one line at start, none for the saves: " << said;
  EXPECT_EQ(docs.read("shelf/pebblelite.json"), kept);
}

// A settings file that is a link stays a link: the app's save replaces its target, in the
// target's folder, with the target's mode.
TEST(CommandLineTest, ASettingsFileThatIsALinkIsWrittenThrough) {
  TempFolder docs("cli");
  std::filesystem::create_directory(docs.file("dotfiles"));
  docs.write("dotfiles/pebble.json", R"({"Appdb":{"volume":1,"bookMark":7,"colorlevel":1,"puzzlelevel":1}})");
  ::chmod(docs.file("dotfiles/pebble.json").c_str(), 0600);
  std::filesystem::create_symlink("dotfiles/pebble.json", docs.file("pebblelite.json"));
  docs.write("mute.txt", "at 300 tap 483.5 28.5\nat 400 exit\n");
  const RunResult r = runApp(headless(docs) + "--window 1024x640 --events '" + docs.file("mute.txt") + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(std::filesystem::is_symlink(docs.file("pebblelite.json")));
  EXPECT_EQ(docs.read("dotfiles/pebble.json"), R"({"Appdb":{"volume":0,"bookMark":7,"colorlevel":1,"puzzlelevel":1}})");
  struct stat st {};
  ASSERT_EQ(::stat(docs.file("dotfiles/pebble.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(docs.file("dotfiles")), {}), 1) << "no temporary left";
}

// A folder that cannot be made is named at start with the reason, and the run goes on.
TEST(CommandLineTest, AFolderThatCannotBeMadeIsNamedWithWhy) {
  TempFolder docs("cli");
  docs.write("in-the-way", "a file where folders were to go");
  docs.write("quit.txt", "at 100 quit\n");
  const std::string blocked = docs.file("in-the-way");
  const RunResult r = runApp("--headless --content '" PEBBLE_TEST_CONTENT_DIR "' --documents '" + blocked +
                             "/documents' --temp '" + docs.file("tmp") + "' --pictures '" + blocked +
                             "/pictures' --video-server none --events '" + docs.file("quit.txt") + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("pebblelite: cannot create the folder " + blocked + "/documents (" + blocked +
                       " is not a folder); settings will not be saved\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("pebblelite: cannot create the folder " + blocked + "/pictures (" + blocked +
                       " is not a folder)\n"),
            std::string::npos)
      << r.out;
}

// As an ordinary user: a temporary folder someone else made first, or one open to others, is
// refused at start with one line, and recording is off for the run; nothing is written into it.
TEST(CommandLineTest, ATemporaryFolderOthersCanReachTurnsRecordingOff) {
  if (std::string why = testsupport::ordinaryUserCannotRun(PEBBLE_BINARY, PEBBLE_TEST_CONTENT_DIR); !why.empty())
    GTEST_SKIP() << why;
  struct Case {
    const char* what;
    mode_t mode;
    bool someoneElses;
  };
  const Case cases[] = {{"our own, open to all", 0777, false},
                        {"our own, readable by all", 0755, false},
                        {"another user's", 0777, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.someoneElses && ::geteuid() != 0) continue;  // only root can make a folder for someone else
    TempFolder docs("cli");
    docs.write("notes.txt", "the child's notes");
    docs.write("quit.txt", "at 100 quit\n");
    std::filesystem::create_directory(docs.file("tmp"));
    std::filesystem::create_symlink(docs.file("notes.txt"), docs.file("tmp/page1.aif"));
    testsupport::handToOrdinaryUser(docs.str());
    if (c.someoneElses) {
      ASSERT_EQ(::lchown(docs.file("tmp").c_str(), 0, 0), 0);
    }
    ::chmod(docs.file("tmp").c_str(), c.mode);
    const RunResult r = runApp(headless(docs) + "--events '" + docs.file("quit.txt") + "'", testsupport::asOrdinaryUser());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("cannot use the temporary folder " + docs.file("tmp")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("recording is off for this run"), std::string::npos) << r.out;
    EXPECT_EQ(docs.read("notes.txt"), "the child's notes");
    EXPECT_TRUE(std::filesystem::is_symlink(docs.file("tmp/page1.aif")));
  }
  // A fresh one is made private and taken without a word.
  TempFolder docs("cli");
  docs.write("quit.txt", "at 100 quit\n");
  testsupport::handToOrdinaryUser(docs.str());
  const RunResult r = runApp(headless(docs) + "--events '" + docs.file("quit.txt") + "'", testsupport::asOrdinaryUser());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("temporary folder"), std::string::npos) << r.out;
  struct stat st {};
  ASSERT_EQ(::stat(docs.file("tmp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// A script that would run for ever, or smuggle control bytes, is refused before anything runs.
TEST(CommandLineTest, HostileScriptsAreRefusedWithStatusTwo) {
  TempFolder docs("cli");
  docs.write("forever.txt", "at 1e300 tap 1 2\n");
  docs.write("escape.txt", "at 10 \x1b[2Jtap 1 2\n");
  docs.write("nul.txt", std::string("at 10 dump x\0.json.json\n", 24));
  const std::pair<const char*, const char*> cases[] = {
      {"forever.txt", "forever.txt:1: bad time '1e300'"},
      {"escape.txt", "escape.txt:1: control character \\x1b in the line"},
      {"nul.txt", "nul.txt:1: control character \\x00 in the line"},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    const RunResult r = runApp(headless(docs) + "--events '" + docs.file(name) + "'");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no raw control byte reaches the terminal";
    EXPECT_FALSE(docs.exists("pebblelite.json")) << "nothing ran";
  }
}

TEST(CommandLineTest, AlignPrintsWherePageWordsAreSaidOrRefusesWithStatusTwo) {
  TempFolder work("align");
  std::vector<std::string> names;
  for (const book::WordRecord& r : book::wordTable(3)) names.emplace_back(r.name);
  ASSERT_TRUE(test_support::festivalReading(test_support::readableText(names), test_support::pageWords(book::wordTable(3)),
                                            "cmu_us_slt_arctic_hts", work.str()));
  const std::string wav = work.file("festival_cmu_us_slt_arctic_hts.wav");
  const std::string content = "--content '" PEBBLE_TEST_CONTENT_DIR "' ";

  const RunResult ok = runApp(content + "--align 3 '" + wav + "'");
  ASSERT_EQ(ok.code, 0) << ok.out;
  const auto table = plat::decodeJson(ok.out);
  ASSERT_TRUE(table && table->is_array()) << ok.out;
  ASSERT_EQ(table->size(), book::wordTable(3).size());
  double previous = 0;
  for (size_t i = 0; i < table->size(); ++i) {
    const auto& r = (*table)[i];
    EXPECT_EQ(r["name"], std::string(book::wordTable(3)[i].name));
    EXPECT_GE(r["out"].get<double>(), r["start"].get<double>());
    EXPECT_GE(r["start"].get<double>(), previous);
    previous = r["start"].get<double>();
  }
  // Festival reads this page in well under the narrator's 22.1 s.
  EXPECT_LT(table->back()["out"].get<double>(), 20000);

  const std::string lastPage = "a page from 1 to " + std::to_string(book::kPageCount);
  const struct {
    std::string args;
    std::string says;
  } refused[] = {
      {"--align 0 '" + wav + "'", lastPage},
      {"--align " + std::to_string(book::kPageCount + 1) + " '" + wav + "'", lastPage},
      {"--align three '" + wav + "'", lastPage},
      {"--align 3 '" + work.file("missing.aif") + "'",
       "cannot read the recording " + work.file("missing.aif") +
           ": No such file or directory (AIFF or WAV, at most 10 minutes)"},
      {"--align 3 /etc/hostname", "cannot read the recording /etc/hostname: Format not recognised (AIFF or WAV"},
      {"--align 3 '" + work.str() + "'", "cannot read the recording " + work.str() + ": not a regular file"},
      {"--align 3 '" + work.file("fifo.wav") + "'",
       "cannot read the recording " + work.file("fifo.wav") + ": not a regular file"},  // never waited on
  };
  ASSERT_EQ(::mkfifo(work.file("fifo.wav").c_str(), 0644), 0);
  for (const auto& r : refused) {
    const RunResult run = runApp(content + r.args);
    EXPECT_EQ(run.code, 2) << r.args << "\n" << run.out;
    EXPECT_NE(run.out.find(r.says), std::string::npos) << r.args << "\n" << run.out;
  }
  EXPECT_EQ(runApp("--align 3").code, 2);

  // Three seconds of silence: nothing of the page is heard, which has a status of its own.
  const std::string silence = work.file("silence.wav");
  {
    const std::uint32_t rate = 16000, bytes = rate * 2 * 3;
    std::ofstream out(silence, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
  }
  const RunResult quiet = runApp(content + "--align 3 '" + silence + "'");
  EXPECT_EQ(quiet.code, kExitTooLittleHeard) << quiet.out;
  EXPECT_NE(quiet.out.find("too little of page 3 was heard in " + silence + " to follow it ("), std::string::npos)
      << quiet.out;
}

// A child who stops before the end of the page: what was read is followed, the rest left unlit.
TEST(CommandLineTest, AlignFollowsAReadingThatStopsEarlyAsFarAsItGoes) {
  TempFolder work("align-early");
  std::vector<std::string> names;
  for (const book::WordRecord& r : book::wordTable(3)) names.emplace_back(r.name);
  const auto whole = test_support::festivalReading(test_support::readableText(names), test_support::saidWords(names),
                                                   "cmu_us_slt_arctic_hts", work.str());
  ASSERT_TRUE(whole);
  const test_support::SpokenPage read = test_support::stoppedBefore(*whole, test_support::saidWordNear(*whole, 0.72), 300);
  const std::string wav = testsounds::writeWav(work.file("early.wav"), read.samples, plat::speech::kAlignRate);
  const RunResult run = runApp("--content '" PEBBLE_TEST_CONTENT_DIR "' --align 3 '" + wav + "'");
  ASSERT_EQ(run.code, 0) << run.out;
  const auto table = plat::decodeJson(run.out);
  ASSERT_TRUE(table && table->is_array()) << run.out;
  ASSERT_EQ(table->size(), book::wordTable(3).size());
  // Lit up to somewhere past the last word read, unlit from there to the end.
  size_t lit = 0;
  while (lit < table->size() && !(*table)[lit].contains("lit")) ++lit;
  EXPECT_GE(lit, table->size() * 70 / 100);
  EXPECT_LT(lit, table->size());
  for (size_t i = lit; i < table->size(); ++i) EXPECT_EQ((*table)[i].value("lit", true), false) << i;
}

}  // namespace
}  // namespace app
