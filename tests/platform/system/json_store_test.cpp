/*
 * Exercises the JSON decoder, the store that saves and loads tables by file name in one folder,
 * and the atomic file writer with its sweep of old temporaries. The decoder tests work on text
 * alone, while the file tests each build a fresh TempFolder, so no state passes between them.
 * Results come back as a value or a failure with a reason and an error number, and the exact
 * wording is compared. Several tests end by counting the folder's entries, which shows a temporary
 * left behind by a save whether it went through or failed.
 */
#include "platform/system/json_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/atomic_file.h"
#include "support/headless_runtime.h"

namespace plat {
namespace {

// The brackets alone set the depth: nested(2) is "[[]]", two levels with the innermost array
// empty. A negative depth would turn into a huge length in the cast.
std::string nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// deepObjects(2) is {"a":{"a":1}}. The number in the middle is no container and adds no level, so
// the depth equals the count of braces opened.
std::string deepObjects(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "{\"a\":";
  s += "1";
  return s + std::string(static_cast<std::size_t>(depth), '}');
}

// Reads the raw bytes without going through the store, so a fault shared by save and load cannot
// hide. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DecodeJson, KeepsMemberOrderThroughARoundTrip) {
  // The names are not in alphabetical order, so an object type that sorts its members would fail
  // the comparison. The text has no spaces because the encoder writes none.
  const std::string text = R"({"Appdb":{"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})";
  Result<Json> j = decodeJson(text);
  // An ASSERT, since the next line reads the value and there is none after a refusal.
  ASSERT_TRUE(j);
  EXPECT_EQ(encodeJson(*j), text);
}

// Each refusal says what is wrong, in words the settings line passes on to the parent.
TEST(DecodeJson, RefusesHostileTextSayingWhy) {
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
    int error;
  };
  // Byte positions count from 1 and name the byte where parsing stopped: in "{} x" the x is byte
  // 4, and in the trailing comma row the comma is byte 21 and the brace refused after it byte 22.
  // A number out of range is reported at its last digit, so 1e400, which starts at byte 20, gives
  // 24. The size row is four bytes over the cap, for its brackets and quotes.
  const Case cases[] = {
      {"not json", "{volume: 1", "invalid JSON at byte 2", EILSEQ},
      {"trailing garbage", "{} x", "invalid JSON at byte 4", EILSEQ},
      {"empty", "", "invalid JSON: the text ends too soon", EILSEQ},
      {"too deep by one", nested(kMaxJsonDepth + 1), "nested deeper than 256 levels", EILSEQ},
      {"nested 100000 deep", nested(100000), "nested deeper than 256 levels", EILSEQ},
      {"deep objects", deepObjects(kMaxJsonDepth + 1), "nested deeper than 256 levels", EILSEQ},
      {"a trailing comma", R"({"Appdb":{"volume":1,}})", "invalid JSON at byte 22", EILSEQ},
      {"a comment", "{\"Appdb\":{} // mine\n}", "invalid JSON at byte 13", EILSEQ},
      {"a number too big", R"({"Appdb":{"volume":1e400}})", "invalid JSON at byte 24", EILSEQ},
      {"a stray byte", "{\"Appdb\":{}}\x01", "invalid JSON at byte 13", EILSEQ},
      {"over the size cap", "[\"" + std::string(JsonStore::kMaxBytes, 'x') + "\"]", "larger than 1 MB", EFBIG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<Json> j = decodeJson(c.text);
    ASSERT_FALSE(j);
    EXPECT_EQ(j.reason(), c.reason);
    EXPECT_EQ(j.failure().error, c.error);
    // Holds for both error numbers in the table: text that is too large counts as "no table" just
    // as malformed text does.
    EXPECT_TRUE(foundNoTable(j.failure()));
  }
}

TEST(DecodeJson, AcceptsWhatIsValidWithinTheLimits) {
  // A valid file a few dozen levels deep is no attack; the limit sits far above it.
  EXPECT_TRUE(decodeJson(nested(33)));
  EXPECT_TRUE(decodeJson(nested(kMaxJsonDepth)));
  EXPECT_TRUE(decodeJson(deepObjects(kMaxJsonDepth)));
  Result<Json> number = decodeJson("42");
  ASSERT_TRUE(number);
  EXPECT_TRUE(number->is_number());
  Result<Json> array = decodeJson("[1, 2]");
  ASSERT_TRUE(array);
  EXPECT_TRUE(array->is_array());
  // The second argument replaces the default depth limit, and the message carries the limit in
  // force, not a fixed 256.
  EXPECT_EQ(decodeJson(nested(3), 2).reason(), "nested deeper than 2 levels");
}

// The tree is the one the library's own parser builds, member order and repeated names included,
// whatever the shape: wide objects and long arrays of containers are where a slow build shows.
TEST(DecodeJson, BuildsTheTreeTheLibrarysParserBuilds) {
  std::string wide = "{", many = "[";
  // Names repeat after 2500, so k0 to k499 come twice: k0 is first given [0] and then, at i =
  // 2500, [2500], which must land in its first place. The object ends with 2500 members out of
  // 3000 written.
  for (int i = 0; i < 3000; ++i) {
    wide += (i ? ",\"k" : "\"k") + std::to_string(i % 2500) + "\":{\"v\":[" + std::to_string(i) + "]}";
    many += i ? ",{}" : "{}";
  }
  wide += "}";
  many += "]";
  const std::string cases[] = {
      R"({"Appdb":{"volume":1,"bookMark":1}})",
      R"({"b":1,"a":2,"b":3})",  // a repeated name: its first place, its last value
      R"( [ 1 , -0 , 1.5e3 , 18446744073709551615 , -9223372036854775808 , true , false , null ] )",
      R"({"s":"caf\u00e9 \ud83d\ude00 \"q\" \\ \/ \u0000","t":""})",
      R"([[],{},[{}],{"a":[]},{"a":{"b":{"c":[1,{"d":2}]}}}])",
      R"("just a string")",
      "7",
      wide,
      many,
      deepObjects(kMaxJsonDepth),
  };
  for (const std::string& text : cases) {
    // Cut to 60 characters because the generated texts would flood the log of a failed run.
    SCOPED_TRACE(text.substr(0, 60));
    const Result<Json> ours = decodeJson(text);
    ASSERT_TRUE(ours);
    const Json theirs = Json::parse(text);
    EXPECT_EQ(*ours, theirs);
    EXPECT_EQ(encodeJson(*ours), encodeJson(theirs)) << "the same members in the same order";
  }
}

// The store never writes a file its own read would refuse, and leaves the old one whole then.
TEST(JsonStore, TextOverTheSizeLimitIsNotWritten) {
  testsupport::TempFolder dir;
  JsonStore store(dir.path());
  ASSERT_TRUE(store.save(Json{{"a", 1}}, "pebblelite.json"));
  // One string in an array costs four bytes beyond its own length, two brackets and two quotes, so
  // kMaxBytes - 4 letters encode to exactly the limit. The next value up, kMaxBytes - 3, is one
  // byte over.
  const Json justFits = Json::array({std::string(JsonStore::kMaxBytes - 4, 'x')});
  EXPECT_EQ(encodeJson(justFits).size(), JsonStore::kMaxBytes);
  ASSERT_TRUE(store.save(justFits, "pebblelite.json"));
  // If the load failed, the empty fallback would differ from the saved value, so this line checks
  // both success and content.
  EXPECT_EQ(store.load("pebblelite.json").valueOr({}), justFits);
  const Json tooBig = Json::array({std::string(JsonStore::kMaxBytes - 3, 'x')});
  const Result<> refused = store.save(tooBig, "pebblelite.json");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.reason(), "larger than 1 MB");
  EXPECT_EQ(store.load("pebblelite.json").valueOr({}), justFits);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A link in the file's place is written through to its target, relative or absolute, however
// long the chain; the links stay, the target keeps its mode. A loop is not written at all.
TEST(JsonStore, ALinkIsWrittenThroughToItsTarget) {
  namespace fs = std::filesystem;
  testsupport::TempFolder dir;
  fs::create_directories(dir.file("elsewhere"));
  const std::string target = dir.file("elsewhere/real.json");
  std::ofstream(target) << "{}";
  ::chmod(target.c_str(), 0640);
  fs::create_symlink("elsewhere/real.json", dir.file("middle.json"));  // relative to the link's own folder
  fs::create_symlink(dir.file("middle.json"), dir.file("pebblelite.json"));
  JsonStore store(dir.path());
  ASSERT_TRUE(store.save(Json{{"saved", 1}}, "pebblelite.json"));
  // is_symlink looks at the link itself without following it. A save that renamed its new file
  // over the link would leave a regular file here.
  EXPECT_TRUE(fs::is_symlink(dir.file("pebblelite.json")));
  EXPECT_TRUE(fs::is_symlink(dir.file("middle.json")));
  EXPECT_EQ(readFile(target), R"({"saved":1})");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and keeps the permission bits with setuid,
  // setgid and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Has to be counted before the dangling link below, whose save adds new.json to this same
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("elsewhere")), {}), 1) << "no temporary left beside the target";

  // A link to nothing yet: the target is made, as an editor would.
  fs::create_symlink("elsewhere/new.json", dir.file("dangling.json"));
  ASSERT_TRUE(store.save(Json{{"new", 2}}, "dangling.json"));
  EXPECT_EQ(readFile(dir.file("elsewhere/new.json")), R"({"new":2})");
  EXPECT_TRUE(fs::is_symlink(dir.file("dangling.json")));

  // A link can be made before its target exists, which is what lets the two point at each other.
  fs::create_symlink("loop-b.json", dir.file("loop-a.json"));
  fs::create_symlink("loop-a.json", dir.file("loop-b.json"));
  const Result<> looped = store.save(Json{{"x", 1}}, "loop-a.json");
  ASSERT_FALSE(looped);
  EXPECT_EQ(looped.failure().error, ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir.file("loop-a.json")));
  EXPECT_TRUE(fs::is_symlink(dir.file("loop-b.json")));
}

TEST(JsonStore, SavesAndLoadsATable) {
  testsupport::TempFolder dir;
  JsonStore store(dir.path());
  Json table = {{"Appdb", {{"volume", 0}, {"bookMark", 5}, {"extra", "kept"}}}};
  ASSERT_TRUE(store.save(table, "pebblelite.json"));
  EXPECT_EQ(readFile(dir.file("pebblelite.json")), R"({"Appdb":{"volume":0,"bookMark":5,"extra":"kept"}})");
  Result<Json> back = store.load("pebblelite.json");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, table);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The settings file's policy rests on telling these apart; none of them may block.
TEST(JsonStore, LoadTellsMissingFromUnreadableFromNoTable) {
  testsupport::TempFolder dir;
  JsonStore store(dir.path());
  // Each unnamed stream is destroyed at the end of its statement, which flushes and closes the
  // file before the store reads it.
  std::ofstream(dir.file("good.json")) << "{}";
  std::ofstream(dir.file("bad.json")) << "{\"Appdb\": ";
  std::ofstream(dir.file("huge.json")) << "[\"" << std::string(JsonStore::kMaxBytes + 10, 'x') << "\"]";
  std::ofstream(dir.file("deep.json")) << nested(100000);
  std::filesystem::create_directory(dir.file("folder.json"));
  // No one opens this pipe for writing, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(mkfifo(dir.file("fifo.json").c_str(), 0644), 0);
  struct Case {
    const char* name;
    const char* reason;  // "" for a table
    int error;
    // True where the file is there but its content is refused. A missing file, or something that
    // is not a regular file, says nothing about a table and gives false.
    bool noTable;
  };
  const Case cases[] = {
      {"good.json", "", 0, false},
      {"absent.json", "No such file or directory", ENOENT, false},
      {"bad.json", "invalid JSON: the text ends too soon", EILSEQ, true},
      {"huge.json", "larger than 1 MB", EFBIG, true},
      {"deep.json", "nested deeper than 256 levels", EILSEQ, true},
      {"folder.json", "not a regular file", 0, false},
      {"fifo.json", "not a regular file", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<Json> r = store.load(c.name);
    ASSERT_EQ(r.ok(), *c.reason == '\0');
    // Needed before the lines below: asking a successful Result for its failure ends the process.
    if (r) continue;
    EXPECT_EQ(r.reason(), c.reason);
    EXPECT_EQ(r.failure().error, c.error);
    EXPECT_EQ(foundNoTable(r.failure()), c.noTable);
  }
}

TEST(AtomicFile, AReplacedFileKeepsItsMode) {
  testsupport::TempFolder dir;
  const std::string path = dir.file("pebblelite.json");
  ASSERT_TRUE(writeFileAtomically(path, "{}"));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u) << "a new file";
  // None of these equals the 0644 of a new file, so a writer that fell back to that mode would
  // fail. The usual umask of 022 would also strip the group write bit of 0664 from a newly created
  // file.
  for (mode_t mode : {0600u, 0640u, 0664u}) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(writeFileAtomically(path, "[]"));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
  EXPECT_EQ(readFile(path), "[]");
}

TEST(AtomicFile, SweepRemovesOnlyTheTemporariesOfDeadWriters) {
  testsupport::TempFolder dir;
  const std::string path = dir.file("pebblelite.json");
  // A process that has ended: its pid is free until something reuses it, which the sweep
  // cannot tell from the writer itself and so leaves alone.
  const pid_t dead = fork();
  // _exit skips the exit handlers and buffered output the child inherited from the test program.
  if (dead == 0) _exit(0);
  // Until it is reaped, an ended child stays in the process table and its pid still looks taken.
  waitpid(dead, nullptr, 0);
  const std::string stale = ".pebblelite.json.tmp-" + std::to_string(dead) + "-0";
  const std::string mine = ".pebblelite.json.tmp-" + std::to_string(getpid()) + "-3";
  const std::string init = ".pebblelite.json.tmp-1-0";  // alive, and someone else's for an ordinary user
  for (const std::string& name : {stale, mine, init, std::string(".pebblelite.json.tmp-x-0"),
                                  std::string(".other.json.tmp-") + std::to_string(dead) + "-0", std::string("pebblelite.json")})
    std::ofstream(dir.file(name)) << "{";
  // Just one of the six goes: it is named after this file, has a number for its pid, and that
  // process has ended. The file for .other.json has the same dead pid but belongs to another path.
  EXPECT_EQ(sweepStaleTemporaries(path), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file(stale)));
  for (const std::string& kept : {mine, init, std::string(".pebblelite.json.tmp-x-0"), std::string("pebblelite.json")})
    EXPECT_TRUE(std::filesystem::exists(dir.file(kept))) << kept;
  EXPECT_EQ(sweepStaleTemporaries(dir.file("nowhere/pebblelite.json")), 0);
}

TEST(JsonStore, NamesCannotLeaveTheFolder) {
  testsupport::TempFolder dir;
  std::filesystem::create_directory(dir.file("inner"));
  // Rooted one level down so that "../escaped.json" would land inside the temporary folder, where
  // the test can look for it.
  JsonStore store(dir.file("inner"));
  EXPECT_FALSE(store.save(Json::object(), "../escaped.json"));
  EXPECT_FALSE(store.save(Json::object(), ""));
  EXPECT_FALSE(std::filesystem::exists(dir.file("escaped.json")));
  EXPECT_FALSE(store.load("../inner/x.json"));
}

TEST(JsonStore, AFailedWriteLeavesTheOldFileWhole) {
  testsupport::TempFolder dir;
  JsonStore store(dir.path());
  Json old = {{"Appdb", {{"volume", 1}}}};
  ASSERT_TRUE(store.save(old, "pebblelite.json"));
  const std::string before = readFile(dir.file("pebblelite.json"));

  // A file size limit makes the write fail part way, as a full disk would.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Must come before the limit: by default SIGXFSZ kills the process, while ignored it lets the
  // write fail with EFBIG.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit drops, so it can be raised again without privileges. The old text is 22
  // bytes and fits under 64; the new one has over 4096.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Json big = {{"Appdb", {{"volume", 0}, {"padding", std::string(4096, 'p')}}}};
  const Result<> written = store.save(big, "pebblelite.json");
  // The limit covers every file this process writes, a redirected test log included, so it is
  // lifted before any check can print.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  ASSERT_FALSE(written);
  // The system's own text for EFBIG. The store's size cap uses the same error number but says
  // "larger than 1 MB".
  EXPECT_EQ(written.reason(), "File too large");
  EXPECT_EQ(readFile(dir.file("pebblelite.json")), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary file left behind";
}

TEST(JsonStore, SaveIntoAMissingFolderFails) {
  testsupport::TempFolder dir;
  // Building a store on a missing folder reports nothing here; the save is what fails.
  JsonStore store(dir.file("nowhere"));
  const Result<> saved = store.save(Json::object(), "pebblelite.json");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.reason(), "No such file or directory");
}

}  // namespace
}  // namespace plat
