/*
 * Runs the SDL recorder against a simulated microphone and compares the AIFF it leaves with the
 * known tone that was played in. The fixture writes the tone as raw samples and sets up the
 * microphone before a test body makes its recorder; a test then calls start, sleeps while the
 * capture runs in real time, calls stop and reads the file with libsndfile. Other tests plant
 * links and unfit folders, kill the recording process or fill the disk, and look at what is left.
 * The last test stands outside the fixture and names a driver that does not exist.
 */
#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <optional>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/media/media_fixtures.h"
#include "platform/media/recorder/recorder.h"

namespace plat {
namespace {

using mediatest::TempDir;
using namespace std::chrono_literals;

// SDL's disk driver plays a raw file into the capture device in real time: a microphone that
// says exactly what the test wants.
class DiskMicrophone : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its driver when the audio subsystem starts, so one that is already up could not be
    // switched to the disk file.
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already open in this process with another driver";
    speech = testsounds::tone(13230, 44100, 300);  // 0.3 s
    testsounds::writeRaw(dir.file("speech.raw"), speech);
    microphone.emplace(dir.file("speech.raw"));
  }
  TempDir dir;
  // Optional so that it comes to life in SetUp, after the raw file is written and only if the test
  // is not skipped.
  std::optional<testsounds::DiskMicrophone> microphone;
  std::vector<std::int16_t> speech;
};

TEST_F(DiskMicrophone, RecordsWhatTheMicrophoneHearsIntoAnAiff) {
  auto recorder = makeSdlRecorder();
  EXPECT_TRUE(recorder->available());
  std::string path = dir.file("page2.aif");
  ASSERT_TRUE(recorder->start(path));
  EXPECT_TRUE(recorder->isRecording());
  EXPECT_TRUE(recorder->available());
  EXPECT_FALSE(recorder->start(dir.file("other.aif")));  // one recording at a time
  // Twice the length of the 0.3 s tone, so all of it is heard even though the device takes time to
  // start.
  std::this_thread::sleep_for(600ms);
  ASSERT_TRUE(recorder->stop());
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_FALSE(recorder->stop());

  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 1);
  // An assertion rather than an expectation: the comparison below steps speech.size() samples into
  // got and must not run past its end.
  ASSERT_GE(info.frames, static_cast<sf_count_t>(speech.size()));
  std::vector<short> got(static_cast<std::size_t>(info.frames));
  sf_read_short(f, got.data(), info.frames);
  sf_close(f);
  EXPECT_EQ(std::vector<short>(got.begin(), got.begin() + speech.size()), std::vector<short>(speech.begin(), speech.end()));
  // After the file ends the disk microphone hears silence.
  for (std::size_t i = speech.size(); i < got.size(); ++i) ASSERT_EQ(got[i], 0) << i;
}

// Another user may have made the folder first, open to all, with a link where the file goes.
TEST_F(DiskMicrophone, NothingIsWrittenThroughAFolderThatIsNotOursAlone) {
  const std::string notes = dir.file("notes.txt");
  mediatest::writeBytes(notes, "the child's notes");
  struct Case {
    const char* name;
    mode_t mode;
    bool linkInstead;
    const char* why;
  };
  const Case cases[] = {
      {"open to all", 0777, false, "its folder cannot be used: others may use it (its mode is not 0700)"},
      {"readable by all", 0755, false, "its folder cannot be used: others may use it (its mode is not 0700)"},
      {"a link to our folder", 0700, true, "its folder cannot be used: it is not a folder (or is a link)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir.file(c.name);
    if (c.linkInstead) {
      std::filesystem::create_directory(dir.file("real"));
      // 0700 lets the target itself pass the mode check, so the link is the only reason left to
      // refuse.
      std::filesystem::permissions(dir.file("real"), std::filesystem::perms::owner_all);
      std::filesystem::create_directory_symlink(dir.file("real"), folder);
    } else {
      // create_directory is subject to the umask, which would commonly turn 0777 into 0755; chmod
      // sets the exact mode.
      std::filesystem::create_directory(folder);
      ::chmod(folder.c_str(), c.mode);
      std::filesystem::create_symlink(notes, folder + "/page1.aif");
    }
    auto recorder = makeSdlRecorder();
    EXPECT_EQ(recorder->start(folder + "/page1.aif").reason(), c.why);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(mediatest::bytesOf(notes), "the child's notes");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("real/page1.aif")));
}

// In the child's own folder a link planted where the file goes is replaced, never followed.
TEST_F(DiskMicrophone, ALinkInPlaceOfTheFileIsReplacedNotFollowed) {
  const std::string notes = dir.file("notes.txt");
  mediatest::writeBytes(notes, "the child's notes");
  std::filesystem::create_symlink(notes, dir.file("page4.aif"));
  auto recorder = makeSdlRecorder();
  ASSERT_TRUE(recorder->start(dir.file("page4.aif")));
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(recorder->stop());
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("page4.aif")));
  EXPECT_EQ(mediatest::bytesOf(notes), "the child's notes");
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("page4.aif").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the child's voice is for the child's user only";
}

// What is heard reaches the file as it comes: a process ended at any moment (SIGKILL, a crash,
// SIGQUIT) leaves a playable file holding all but the last moments.
TEST_F(DiskMicrophone, AKilledRecorderLeavesAReadableFile) {
  const std::string path = dir.file("page5.aif");
  // The recorder is made after the fork because threads do not carry over into a child; the parent
  // only waits and reads the file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto recorder = makeSdlRecorder();
    // _exit leaves without running the destructors and exit handlers copied from the parent's test
    // run; the 3 shows up in the message below if the recorder fails to start.
    if (!recorder->start(path)) ::_exit(3);
    for (;;) ::pause();
  }
  std::this_thread::sleep_for(1500ms);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the recorder did not start: " << WEXITSTATUS(status);
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<short> got(static_cast<std::size_t>(info.frames));
  sf_read_short(f, got.data(), info.frames);
  sf_close(f);
  // 1.5 s heard, written every quarter second; the start-up of the device takes some of it.
  EXPECT_GE(info.frames, 44100 * 8 / 10);
  ASSERT_GE(got.size(), speech.size());
  EXPECT_EQ(std::vector<short>(got.begin(), got.begin() + speech.size()), std::vector<short>(speech.begin(), speech.end()));
}

// A disk that fills up while the child reads keeps what fitted, as a playable file.
TEST_F(DiskMicrophone, AFullDiskKeepsWhatFitted) {
  const std::string mnt = dir.file("small");
  std::filesystem::create_directory(mnt);
  ::chmod(mnt.c_str(), 0700);
  // The mode is given to the mount as well, since the mounted root hides the folder made above and
  // a mode other than 0700 is refused. Without root the mount is not even tried.
  if (::geteuid() != 0 || std::system(("mount -t tmpfs -o size=64k,mode=0700 tmpfs '" + mnt + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  // Unmounts on every way out of the test, a failed assertion included. It is declared before the
  // recorder, so the recorder is destroyed before umount runs; a file still open there would keep
  // the mount busy.
  struct Unmount {
    std::string at;
    ~Unmount() { std::system(("umount '" + at + "'").c_str()); }
  } unmount{mnt};
  auto recorder = makeSdlRecorder();
  ASSERT_TRUE(recorder->start(mnt + "/page7.aif"));
  std::this_thread::sleep_for(1200ms);  // about 100 KB heard, 64 KB of room
  EXPECT_TRUE(recorder->stop());
  SF_INFO info{};
  SNDFILE* f = sf_open((mnt + "/page7.aif").c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<short> got(static_cast<std::size_t>(info.frames));
  // The header must not promise more than was stored: every frame it counts can be read.
  EXPECT_EQ(sf_read_short(f, got.data(), info.frames), info.frames);
  sf_close(f);
  EXPECT_GT(info.frames, 44100 / 10);
  // 32 * 1024 samples of two bytes are the whole 64 KB, and the header needs some of it.
  EXPECT_LT(info.frames, 32 * 1024) << "no more than the disk holds";
  ASSERT_GE(got.size(), speech.size());
  EXPECT_EQ(std::vector<short>(got.begin(), got.begin() + speech.size()), std::vector<short>(speech.begin(), speech.end()));
}

TEST_F(DiskMicrophone, AnUnwritableFileRecordsNothing) {
  auto recorder = makeSdlRecorder();
  EXPECT_EQ(recorder->start(dir.file("no/such/folder/page1.aif")).reason(),
            "its folder cannot be used: No such file or directory");
  EXPECT_EQ(recorder->start("page1.aif").reason(), "not a file in a folder: page1.aif") << "only in a named folder";
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_EQ(recorder->stop().reason(), "nothing is recording");
  // The device was let go: a later recording works.
  ASSERT_TRUE(recorder->start(dir.file("page1.aif")));
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(recorder->stop());
}

TEST(Recorder, NoCaptureDeviceMeansNoRecording) {
  TempDir dir;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto recorder = makeSdlRecorder();
  EXPECT_FALSE(recorder->available());
  // The result is kept and the driver set back before the first assertion that can leave the test,
  // so the bad name does not reach later tests.
  const Result<> started = recorder->start(dir.file("p.aif"));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_FALSE(started);
  EXPECT_NE(started.reason().find("no-such-driver"), std::string::npos) << "SDL's words: " << started.reason();
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_FALSE(std::filesystem::exists(dir.file("p.aif")));
  auto none = makeNullRecorder();
  EXPECT_FALSE(none->available());
  EXPECT_EQ(none->start(dir.file("p.aif")).reason(), "there is no microphone");
  EXPECT_FALSE(none->stop());
  EXPECT_FALSE(none->isRecording());
}

}  // namespace
}  // namespace plat
