/*
 * Puts settings files of every awkward kind into a temporary folder, lets the settings code read
 * and save them, and compares the bytes on disk and the lines on stderr. The free functions serve
 * where one read or one write is enough. A SettingsFile stands for one run of the app: it
 * remembers what read() found and what it has already reported, so tests read before they write
 * and make a new object for the next start. Failing disks are imitated with a file size limit or a
 * tiny mounted file system, and each failure must leave the earlier file whole.
 */
#include "app/shell/settings.h"

#include "app/book/word_table.h"
#include "app/shell/app_record_json.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder, removed afterwards together with whatever links, FIFOs or kept
// files the test made in it.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; the removal below clears
    // what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("pebble-shell-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string folder() const { return dir_.string(); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk when
  // this returns.
  void writeFile(const std::string& text) const { std::ofstream(dir_ / kSettingsFile, std::ios::binary) << text; }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string readFile() const {
    std::ifstream in(dir_ / kSettingsFile, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

// While it lives, no file may grow past the given size: a write fails part-way, as on a full disk.
class FileSizeLimit {
 public:
  // Applies to the whole process, the test's own captured output included, so it should live only
  // around the save itself.
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error the settings code can handle.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &oldAction_);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    // Only the soft limit is lowered. A lowered hard limit could not be raised again without
    // privileges, and the destructor would then have nothing to go back to.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so no write can meet it once the signal has its old action again.
    setrlimit(RLIMIT_FSIZE, &old_);
    sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  // A copy would put the old limit back when it died, while the first was still meant to hold.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  struct sigaction oldAction_ {};
};

// The order of members counts, since the tests compare text; members a file lacks are added in
// this order.
constexpr const char* kDefaults = R"({"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1})";

// File in, record out (nullptr: the file holds no usable record and the defaults stay), and the
// file the next save writes.
TEST_F(SettingsFileTest, FileInRecordAndWrittenFileOut) {
  struct Case {
    const char* name;
    std::string file;
    const char* record;  // compact JSON of the record taken, or nullptr
  };
  // Members keep the place the file gave them, and missing ones follow at the end: without
  // bookMark the record ends in "bookMark":1. A value out of range is replaced where it stands and
  // leaves its neighbours alone, so puzzlelevel 5 survives beside a volume of -1. The last two
  // cases pass the depth and size limits of the loader.
  const Case cases[] = {
      {"saved values", R"({"Appdb":{"volume":0,"bookMark":5,"colorlevel":3,"puzzlelevel":2}})",
       R"({"volume":0,"bookMark":5,"colorlevel":3,"puzzlelevel":2})"},
      {"any order and white space", "{ \"Appdb\" : {\n \"puzzlelevel\":5, \"colorlevel\":7,\n\"bookMark\":14,\"volume\":1 } }",
       R"({"puzzlelevel":5,"colorlevel":7,"bookMark":14,"volume":1})"},
      {"bookMark missing is filled in last", R"({"Appdb":{"volume":1,"colorlevel":2,"puzzlelevel":1}})",
       R"({"volume":1,"colorlevel":2,"puzzlelevel":1,"bookMark":1})"},
      {"unknown members kept in place", R"({"Appdb":{"volume":0,"stars":[1,{"a":"b"}],"bookMark":3,"colorlevel":1,"puzzlelevel":1}})",
       R"({"volume":0,"stars":[1,{"a":"b"}],"bookMark":3,"colorlevel":1,"puzzlelevel":1})"},
      {"a volume between 0 and 1 is kept", R"({"Appdb":{"volume":0.5,"bookMark":2,"colorlevel":1,"puzzlelevel":1}})",
       R"({"volume":0.5,"bookMark":2,"colorlevel":1,"puzzlelevel":1})"},
      {"stray values take the default alone",
       R"({"Appdb":{"volume":7,"bookMark":)" + std::to_string(app::book::kPageCount + 1) +
           R"(,"colorlevel":0,"puzzlelevel":2.5,"x":1}})",
       R"({"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1,"x":1})"},
      {"values of the wrong type", R"({"Appdb":{"volume":"0","bookMark":true,"colorlevel":null,"puzzlelevel":[3]}})",
       kDefaults},
      {"negative and huge numbers", R"({"Appdb":{"volume":-1,"bookMark":1e300,"colorlevel":-3,"puzzlelevel":5}})",
       R"({"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":5})"},
      {"only other members", R"({"Appdb":{"name":"Ana"}})",
       R"({"name":"Ana","volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1})"},
      {"member names match case included", R"({"Appdb":{"Volume":0,"bookmark":4}})",
       R"({"Volume":0,"bookmark":4,"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1})"},
      {"empty object", "{}", nullptr},
      {"bare number", "42", nullptr},
      {"Appdb not an object", R"({"Appdb":[1,2]})", nullptr},
      {"appdb in the wrong case", R"({"appdb":{"volume":0}})", nullptr},
      {"not JSON", "{\"Appdb\":{\"volume\":0,", nullptr},
      {"empty file", "", nullptr},
      {"nested thousands deep", "{\"Appdb\":" + std::string(100000, '[') + std::string(100000, ']') + "}", nullptr},
      {"larger than any record", "{\"Appdb\":{\"volume\":0,\"pad\":\"" + std::string(2 << 20, 'x') + "\"}}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.file);
    const std::optional<AppRecord> rec = readSettings(folder());
    if (!c.record) {
      EXPECT_FALSE(rec.has_value());
      continue;
    }
    ASSERT_TRUE(rec.has_value());
    // Compared as text rather than as values, so the order of the members is checked too.
    EXPECT_EQ(AppRecordJson::of(*rec).dump(), c.record);
    ASSERT_TRUE(writeSettings(folder(), *rec));
    EXPECT_EQ(readFile(), std::string(R"({"Appdb":)") + c.record + "}");
  }
}

TEST_F(SettingsFileTest, FollowingTheChildsVoiceIsOnOnlyForALiteralTrueAndNeverWritten) {
  const struct {
    const char* member;
    bool on;
  } cases[] = {{R"("followMyVoice":true)", true},   {R"("followMyVoice":false)", false},
               {R"("followMyVoice":"true")", false}, {R"("followMyVoice":1)", false},
               {R"("followMyVoice":null)", false},   {R"("followmyvoice":true)", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // The four known members stand in default order with the tested one last, so an unchanged save
    // must give back exactly these bytes.
    const std::string file = std::string(R"({"Appdb":{"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1,)") + c.member + "}}";
    writeFile(file);
    const std::optional<AppRecord> rec = readSettings(folder());
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->followMyVoice(), c.on);
    ASSERT_TRUE(writeSettings(folder(), *rec));
    EXPECT_EQ(readFile(), file) << "the member stays as the parent wrote it";
  }
  // A record that never had the member is off, and saving it does not add the member, so the file
  // does not advertise the option.
  EXPECT_FALSE(AppRecord().followMyVoice());
  ASSERT_TRUE(writeSettings(folder(), AppRecord()));
  EXPECT_EQ(readFile(), std::string(R"({"Appdb":)") + kDefaults + "}");
}

TEST_F(SettingsFileTest, MissingOrUnreadableFileGivesNothing) {
  // SetUp leaves the folder empty, so this is the first launch with no file at all.
  EXPECT_FALSE(readSettings(folder()).has_value());
  fs::create_directory(dir_ / kSettingsFile);  // a folder where the file should be
  EXPECT_FALSE(readSettings(folder()).has_value());
}

TEST_F(SettingsFileTest, FirstLaunchWritesTheExactDefaultForm) {
  ASSERT_TRUE(writeSettings(folder(), AppRecord()));
  EXPECT_EQ(readFile(), R"({"Appdb":{"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
}

// The volume may hold a fraction such as 0.5, so this makes sure whole values do not come out as
// 0.0 or 9.0.
TEST_F(SettingsFileTest, ChangedValuesAreWrittenAsWholeNumbers) {
  AppRecord rec;
  rec.setVolume(0);
  rec.setBookMark(9);
  rec.setColorlevel(4);
  rec.setPuzzlelevel(3);
  ASSERT_TRUE(writeSettings(folder(), rec));
  EXPECT_EQ(readFile(), R"({"Appdb":{"volume":0,"bookMark":9,"colorlevel":4,"puzzlelevel":3}})");
  EXPECT_EQ(readSettings(folder())->bookMark(), 9);
}

TEST_F(SettingsFileTest, FailedWriteLeavesThePreviousFileWhole) {
  const std::string before = R"({"Appdb":{"volume":0,"bookMark":7,"colorlevel":1,"puzzlelevel":1}})";
  writeFile(before);
  AppRecord rec;
  rec.setBookMark(8);
  bool written = true;
  {
    // The new record takes 66 bytes, so a limit of 16 stops the write part-way. The scope ends
    // before the checks, which need to write their own output.
    const FileSizeLimit limit(16);
    written = writeSettings(folder(), rec);
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(), before);
  int files = 0;
  // A temporary left in the folder would make the count 2.
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file left behind";
}

TEST_F(SettingsFileTest, WriteIntoAFolderThatIsNotThereFails) {
  EXPECT_FALSE(writeSettings((dir_ / "missing" / "deeper").string(), AppRecord()));
  writeFile("x");
  EXPECT_FALSE(writeSettings((dir_ / kSettingsFile).string(), AppRecord()));  // a file, not a folder
}

// Like readFile(), but for any path: the kept bad file, a link's target, or a file on another
// mount.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A default record told apart by its bookmark alone, which shows which of several saves is on
// disk.
AppRecord bookmarked(int page) {
  AppRecord r;
  r.setBookMark(page);
  return r;
}

// A save that fails past every check (a full disk, a size limit) says why, once a run; the
// previous file stays whole and the next save tries again.
TEST_F(SettingsFileTest, AFailedSaveSaysWhyOnce) {
  // Larger than the limit below, which the captured line must stay within.
  const std::string before = R"({"Appdb":{"volume":0,"bookMark":7,"colorlevel":1,"puzzlelevel":1,"pad":")" +
                             std::string(4096, 'p') + "\"}}";
  writeFile(before);
  SettingsFile file(folder());
  // The record read back carries the 4096 bytes of padding along, so saving it is sure to pass the
  // limit of 1024.
  std::optional<AppRecord> rec = file.read();
  ASSERT_TRUE(rec);
  ::testing::internal::CaptureStderr();
  bool first = true, second = true;
  {
    const FileSizeLimit limit(1024);
    rec->setBookMark(8);
    // Both results are stored and checked after the limit is lifted, so that a failing check can
    // still print.
    first = file.write(*rec);
    rec->setBookMark(9);
    second = file.write(*rec);
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(readFile(), before);
  // The whole of stderr is compared, so a second line from the second failed save would show.
  EXPECT_EQ(said, "pebblelite: cannot save the settings file " + folder() + "/pebblelite.json (File too large)\n");
  // The same object as before: having reported a failure must not stop it from saving.
  EXPECT_TRUE(file.write(*rec));
  EXPECT_EQ(readSettings(folder())->bookMark(), 9);
}

// A file the family had is never lost to a save: what could not be decoded is kept beside it
// before the first save of the run, and said so once.
TEST_F(SettingsFileTest, AnInvalidFileIsKeptAsBadBeforeTheFirstSave) {
  struct Case {
    const char* what;
    std::string text;
    // Byte positions count from 1.
    const char* why;  // as the line gives it
  };
  // In the first case the text up to the comma after 9 is 34 bytes long, so the bracket that
  // cannot follow it is byte 35. In the second the object ends at byte 24, a space follows, and
  // the first slash is byte 26. The size case is four bytes over the limit because of its brackets
  // and quotes.
  const Case cases[] = {
      {"a trailing comma", R"({"Appdb":{"volume":0,"bookMark":9,}})", "invalid JSON at byte 35"},
      {"a comment", "{\"Appdb\":{\"bookMark\":9}} // ours", "invalid JSON at byte 26"},
      {"a stray byte", "\xff{\"Appdb\":{\"bookMark\":9}}", "invalid JSON at byte 1"},
      {"a number too big", R"({"Appdb":{"bookMark":1e999}})", "invalid JSON at byte 26"},
      {"over the size limit", "[\"" + std::string(plat::JsonStore::kMaxBytes, 'x') + "\"]", "larger than 1 MB"},
      {"over the depth limit", std::string(300, '[') + std::string(300, ']'), "nested deeper than 256 levels"},
  };
  for (const auto& [what, text, why] : cases) {
    SCOPED_TRACE(what);
    // Removes what the previous case kept, so the file found below was made by this one.
    fs::remove(dir_ / "pebblelite.json.bad");
    writeFile(text);
    SettingsFile file(folder());
    EXPECT_FALSE(file.read().has_value());
    // EXPECT_TRUE on the comparison keeps a failure from printing a megabyte of text.
    EXPECT_TRUE(readFile() == text) << "reading changes nothing";
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(file.write(bookmarked(3)));
    // By now the file is a valid one of the app's own. Were it moved aside as well, the kept copy
    // would hold bookmark 3 instead of the family's text.
    EXPECT_TRUE(file.write(bookmarked(4)));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(slurp(dir_ / "pebblelite.json.bad") == text);
    EXPECT_EQ(readSettings(folder())->bookMark(), 4);
    EXPECT_NE(said.find("the settings file " + folder() + "/pebblelite.json was not valid (" + why +
                        "); it is kept as " + folder() + "/pebblelite.json.bad"),
              std::string::npos)
        << said;
    // Looks for a second mention after the first. With no mention at all npos + 1 wraps round to 0
    // and the search also finds nothing, so it is the check above that proves the first.
    EXPECT_EQ(said.find("kept as", said.find("kept as") + 1), std::string::npos) << "said once: " << said;
  }
  // The newest bad file replaces an older one; a good file leaves the last one alone.
  EXPECT_EQ(fs::directory_entry(dir_ / "pebblelite.json.bad").file_size(), 600u);
  // A new object has no memory of the invalid file, and what it reads is valid, so its save has no
  // reason to touch the kept one: still the 300 + 300 brackets of the last case.
  SettingsFile good(folder());
  ASSERT_TRUE(good.read().has_value());
  ASSERT_TRUE(good.write(bookmarked(5)));
  EXPECT_EQ(fs::directory_entry(dir_ / "pebblelite.json.bad").file_size(), 600u);
}

// On a full disk the save fails and the invalid file stays where it was, for a later save.
TEST_F(SettingsFileTest, AFullDiskKeepsTheInvalidFileInPlace) {
  const fs::path mnt = dir_ / "small";
  fs::create_directory(mnt);
  // The user is tested first, so without root no mount is tried and the test is skipped.
  if (::geteuid() != 0 || std::system(("mount -t tmpfs -o size=64k tmpfs '" + mnt.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  // Unmounts on every way out of the test, a failed ASSERT included, and before TearDown removes
  // the folder the mount sits in.
  struct Unmount {
    std::string at;
    ~Unmount() { std::system(("umount '" + at + "'").c_str()); }
  } unmount{mnt.string()};
  const std::string text = R"({"Appdb":{"bookMark":9,}})";
  // Written before the filler, as there would be no room for it afterwards.
  std::ofstream(mnt / kSettingsFile) << text;
  {
    std::ofstream filler(mnt / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // The flush sends each block to the file system at once, so the loop ends at the first block
    // that no longer fits.
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  SettingsFile file(mnt.string());
  EXPECT_FALSE(file.read().has_value());
  ::testing::internal::CaptureStderr();
  const bool savedFull = file.write(bookmarked(3));
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(savedFull);
  EXPECT_EQ(slurp(mnt / kSettingsFile), text);
  // A failed save must leave no kept copy either; the invalid text exists once, in its old place.
  EXPECT_FALSE(fs::exists(mnt / "pebblelite.json.bad"));
  fs::remove(mnt / "filler");
  ::testing::internal::CaptureStderr();
  // With room again the same object must still know that the file was invalid, and keep it before
  // saving over it.
  EXPECT_TRUE(file.write(bookmarked(3)));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(slurp(mnt / "pebblelite.json.bad"), text);
  EXPECT_EQ(readSettings(mnt.string())->bookMark(), 3);
  // The settings file and the kept one; the filler has been removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(mnt), {}), 2) << "no temporary file left";
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNotReplaced) {
  writeFile(R"({"Appdb":{"volume":1,"bookMark":6,"colorlevel":1,"puzzlelevel":1}})");
  // Putting a new file in place of this one would need rights on the folder, not on the file, so
  // the refusal has to come from the file's own mode.
  fs::permissions(dir_ / kSettingsFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  SettingsFile file(folder());
  ASSERT_EQ(file.read()->bookMark(), 6);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(file.write(bookmarked(2)));
  // A second refused save, to show that the line is printed once and not at every save.
  EXPECT_FALSE(file.write(bookmarked(3)));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(readSettings(folder())->bookMark(), 6);
  EXPECT_EQ(fs::status(dir_ / kSettingsFile).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_NE(said.find("is read-only"), std::string::npos) << said;
  EXPECT_EQ(said.find("read-only", said.find("read-only") + 1), std::string::npos) << "said once: " << said;
  // Writable again: saved, with the mode it has.
  fs::permissions(dir_ / kSettingsFile, fs::perms::owner_write, fs::perm_options::add);
  // The same object saves as soon as the mode allows, so being read-only is judged afresh and not
  // remembered from the earlier refusals.
  EXPECT_TRUE(file.write(bookmarked(2)));
  // 0444 with the owner's write bit added is 0644, and the saved file must have that mode again.
  EXPECT_EQ(fs::status(dir_ / kSettingsFile).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A FIFO (or a folder) in the file's place neither blocks the start nor is replaced.
TEST_F(SettingsFileTest, SomethingOtherThanAFileIsLeftAloneAndSavingIsOff) {
  for (const char* what : {"fifo", "folder"}) {
    SCOPED_TRACE(what);
    // remove_all takes away the FIFO of the first pass as well, before the folder is made in its
    // place.
    fs::remove_all(dir_ / kSettingsFile);
    if (std::string(what) == "fifo")
      ASSERT_EQ(::mkfifo((dir_ / kSettingsFile).c_str(), 0644), 0);
    else
      fs::create_directory(dir_ / kSettingsFile);
    SettingsFile file(folder());
    ::testing::internal::CaptureStderr();
    // Opening a FIFO for reading in the ordinary way waits for a writer. None comes here, so a
    // loader that did so would hang the test instead of failing it.
    EXPECT_FALSE(file.read().has_value());
    EXPECT_FALSE(file.write(bookmarked(2)));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(file.savingOff());
    // The type is checked after the save, since a rename over the FIFO would have succeeded and
    // left a plain file.
    EXPECT_EQ(fs::status(dir_ / kSettingsFile).type(), std::string(what) == "fifo" ? fs::file_type::fifo : fs::file_type::directory);
    EXPECT_NE(said.find("settings will not be saved this run"), std::string::npos) << said;
  }
}

// A file of the largest size the loader takes, its record filled with members the app does not
// use and lacking "volume" (the load puts it in, making the record longer than the file was).
std::string fullFileWithoutVolume() {
  std::string text = R"({"Appdb":{"bookMark":5,"colorlevel":2,"puzzlelevel":3)";
  // The name counts up so that no two members are the same, as duplicates could collapse into one
  // when read.
  for (int i = 0;; ++i) {
    const std::string member = ",\"k" + std::to_string(i) + "\":{}";
    // The 2 keeps room for the closing brackets, so the text never passes kMaxBytes - 2 and the
    // subtraction below cannot wrap.
    if (text.size() + member.size() + 2 > plat::JsonStore::kMaxBytes) break;
    text += member;
  }
  // Spaces are allowed between JSON tokens, so they fill what is too short for another member and
  // bring the file to exactly the limit.
  text.append(plat::JsonStore::kMaxBytes - 2 - text.size(), ' ');
  return text + "}}";
}

// What a save writes, the next start reads back as it was saved, and never as a file it refuses:
// a record too big to be written whole keeps the mute, the bookmark and the levels.
TEST_F(SettingsFileTest, WhatASaveWritesIsReadBackTheSame) {
  // Takes the decoded value without checking it, so it is meant only for text known to be valid
  // JSON.
  auto recordOf = [](const std::string& appdb) { return AppRecordJson::from(*plat::decodeJson(appdb)); };
  // With the object around it and the file's outer object this makes 252 levels, inside the 256
  // the loader takes.
  const std::string deep = std::string(250, '[') + std::string(250, ']');
  // In the last case the names, brackets and other values add 75 bytes to the padding of kMaxBytes
  // - 100, so the file stays 25 bytes under the limit and is written whole.
  const struct {
    const char* what;
    AppRecord record;
  } cases[] = {
      {"the defaults", AppRecord()},
      {"members of every kind", recordOf(R"({"volume":0.25,"bookMark":3,"x":1e5,"y":-0.0,"z":18446744073709551615,)"
                                         R"("s":"caf\u00e9 \"\u0000\"","n":null,"b":[true,false,{}],"colorlevel":7,"puzzlelevel":5})")},
      {"nested to the limit", recordOf(R"({"volume":1,"bookMark":2,"colorlevel":1,"puzzlelevel":1,"d":)" + deep + "}")},
      {"a member just small enough",
       recordOf(R"({"volume":0,"bookMark":9,"colorlevel":1,"puzzlelevel":1,"pad":")" + std::string(plat::JsonStore::kMaxBytes - 100, 'p') + "\"}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeSettings(folder(), c.record));
    EXPECT_LE(fs::file_size(dir_ / kSettingsFile), plat::JsonStore::kMaxBytes);
    const std::optional<AppRecord> back = readSettings(folder());
    ASSERT_TRUE(back.has_value());
    // Compared as values, so a character may be escaped differently in the file as long as it
    // reads back the same.
    EXPECT_EQ(AppRecordJson::of(*back), AppRecordJson::of(c.record));
  }

  // One byte too many for the whole record: the app's own members are saved and read back.
  plat::Json members = *plat::decodeJson(R"({"volume":0,"bookMark":9,"colorlevel":4,"puzzlelevel":2,"followMyVoice":true})");
  // The padding alone fills the limit, so the record cannot fit with it whatever the other members
  // take.
  members["pad"] = std::string(plat::JsonStore::kMaxBytes, 'p');
  const AppRecord big = AppRecordJson::from(members);
  // Shows the decision without touching the disk: othersLeftOut tells that members the app does
  // not use were dropped to make the file fit.
  const SettingsContent content = settingsContentFor(big);
  EXPECT_TRUE(content.othersLeftOut);
  ASSERT_TRUE(writeSettings(folder(), big));
  // followMyVoice counts as one of the app's own members and stays, though it is set by a parent
  // and not by the app.
  EXPECT_EQ(readFile(), R"({"Appdb":{"volume":0,"bookMark":9,"colorlevel":4,"puzzlelevel":2,"followMyVoice":true}})");
}

// The family's file at the loader's limit survives the app's own save: the next start finds the
// mute and the bookmark, not a file moved aside as invalid.
TEST_F(SettingsFileTest, AFileAtTheSizeLimitIsStillReadAfterTheAppSavesIt) {
  const std::string text = fullFileWithoutVolume();
  // Checks the helper first, since a file one byte shorter or longer would test something else.
  ASSERT_EQ(text.size(), plat::JsonStore::kMaxBytes);
  writeFile(text);
  SettingsFile first(folder());
  std::optional<AppRecord> record = first.read();
  ASSERT_TRUE(record.has_value());
  // Sets the mute that has to survive, and gives the record a volume the file did not have.
  record->setVolume(0);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(first.write(*record));
  // Saves the same record again, to show that leaving members out is reported once and not at
  // every save.
  EXPECT_TRUE(first.write(*record));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_LE(fs::file_size(dir_ / kSettingsFile), plat::JsonStore::kMaxBytes);
  EXPECT_NE(said.find("only its own are saved"), std::string::npos) << said;
  EXPECT_EQ(said.find("only its own", said.find("only its own") + 1), std::string::npos) << "said once: " << said;

  // A new object plays the next start and must accept what the first one wrote.
  SettingsFile next(folder());
  const std::optional<AppRecord> again = next.read();
  ASSERT_TRUE(again.has_value()) << "the saved file is refused at the next start";
  EXPECT_EQ(again->volume(), 0);
  EXPECT_EQ(again->bookMark(), 5);
  EXPECT_EQ(again->colorlevel(), 2);
  EXPECT_EQ(again->puzzlelevel(), 3);
  // No kept copy means that neither start took the file for an invalid one.
  EXPECT_FALSE(fs::exists(dir_ / "pebblelite.json.bad"));
}

// A settings file that is a link (a parent keeping it with their other files, say) stays a link:
// the save and the keeping of an invalid file happen to its target, in the target's folder.
TEST_F(SettingsFileTest, ALinkedSettingsFileIsWrittenThroughToItsTarget) {
  fs::create_directory(dir_ / "kept");
  const fs::path target = dir_ / "kept" / "pebble.json";
  // Invalid on purpose, so that one save has to do both things through the link: keep the old text
  // and write the new.
  std::ofstream(target) << R"({"Appdb":{"bookMark":9,}})";
  // A relative link is resolved from the folder it lies in, not from the working directory, and
  // its text must come out of the save unchanged.
  fs::create_symlink("kept/pebble.json", dir_ / kSettingsFile);
  SettingsFile file(folder());
  EXPECT_FALSE(file.read().has_value());
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(file.write(bookmarked(4)));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::is_symlink(dir_ / kSettingsFile));
  EXPECT_EQ(fs::read_symlink(dir_ / kSettingsFile), "kept/pebble.json");
  // The kept file takes its name from the target, not from the link.
  EXPECT_EQ(slurp(dir_ / "kept" / "pebble.json.bad"), R"({"Appdb":{"bookMark":9,}})");
  EXPECT_EQ(readSettings(folder())->bookMark(), 4);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "kept"), {}), 2) << "the target and the kept file only";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2) << "the link and its folder only";
}

TEST_F(SettingsFileTest, TheStartSweepsTemporariesOfWritersThatDied) {
  // Gets a process id that is known to have been in use and is free again once the child has been
  // waited for.
  const pid_t dead = ::fork();
  // _exit leaves without running the exit handlers or flushing buffers copied from the test
  // process.
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  // The temporary's name carries the id of its writer, which is how the sweep can tell that nobody
  // is still writing it.
  const fs::path stale = dir_ / (".pebblelite.json.tmp-" + std::to_string(dead) + "-7");
  std::ofstream(stale) << "{\"Appdb\":";
  // Reading is enough to sweep; no save is needed.
  SettingsFile(folder()).read();
  EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
}  // namespace app
