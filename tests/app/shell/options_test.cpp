/*
 * Checks the way from a command line to a start configuration. parseOptions() turns the words into
 * Options or an error, and launchConfig() joins those with a description of the desktop into the
 * device, viewport, folders and event script the app runs with. Both report failure as text, and
 * an empty error means success, so several tests assert on it before reading the rest.
 * contentFolderBeside() is tested apart, on folder trees built for it. Tests that need real files
 * make them under the system's temporary folder and remove them at the end.
 */
#include "app/shell/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/shell/launch.h"
#include "platform/automation/event_script.h"

namespace app {
namespace {

// The second argument is the content folder used when --content is not given.
ParsedOptions parse(std::vector<std::string> args) { return parseOptions(args, "/content"); }

TEST(OptionsTest, EveryOptionIsRead) {
  // Mixes the two ways to give a value, as the next word and after "=". --align takes the two
  // words that follow it, here a page and a file.
  const ParsedOptions p = parse({"--content", "/c", "--documents=/d", "--temp", "/t", "--pictures", "/p",
                                 "--video-server", "http://h/", "--model", "iPad8,1", "--platform", "iPhone OS",
                                 "--platform-version", "12.1", "--screen", "1024x768", "--window=640x480",
                                 "--fullscreen", "--headless", "--events", "e.txt", "--help", "--version",
                                 "--follow-my-voice", "--align", "3", "page3.aif"});
  ASSERT_EQ(p.error, "");
  const Options& o = p.options;
  EXPECT_EQ(o.content, "/c");
  EXPECT_EQ(o.documents, "/d");
  EXPECT_EQ(o.temp, "/t");
  EXPECT_EQ(o.pictures, "/p");
  EXPECT_EQ(o.videoServer, "http://h/");
  EXPECT_EQ(o.model, "iPad8,1");
  EXPECT_EQ(o.platformName, "iPhone OS");
  EXPECT_EQ(o.platformVersion, "12.1");
  ASSERT_TRUE(o.screen && o.window);
  EXPECT_EQ(o.screen->width, 1024);
  EXPECT_EQ(o.screen->height, 768);
  EXPECT_EQ(o.window->width, 640);
  EXPECT_EQ(o.window->height, 480);
  EXPECT_TRUE(o.fullscreen && o.headless && o.help && o.version);
  EXPECT_EQ(o.events, "e.txt");
  EXPECT_TRUE(o.followMyVoice);
  EXPECT_EQ(o.align, std::pair(std::string("3"), std::string("page3.aif")));
  EXPECT_EQ(parse({}).options.content, "/content");
  EXPECT_FALSE(parse({}).options.followMyVoice);
}

TEST(OptionsTest, BadCommandLinesAreRefusedWithTheReason) {
  // A size needs exactly two positive numbers within a limit: 0x768 fails on the zero, 10x-5 on
  // the sign, 640x480x2 on the extra part and 99999x768 on its width. The texts are searched for
  // inside the error, which may say more.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"stray"}, "unknown option 'stray'"},
      {{"--model"}, "--model wants a value"},
      {{"--screen", "1024"}, "--screen wants WxH"},
      {{"--screen", "0x768"}, "--screen wants WxH"},
      {{"--window", "10x-5"}, "--window wants WxH"},
      {{"--window", "640x480x2"}, "--window wants WxH"},
      {{"--screen", "99999x768"}, "--screen wants WxH"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--documents="}, "--documents wants a value"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args.front());
    EXPECT_NE(parse(args).error.find(message), std::string::npos) << parse(args).error;
  }
}

// Every option --help and the manual page document is one the parser takes, with a value exactly
// when the table names one.
TEST(OptionsTest, EveryDocumentedOptionIsParsedAsDocumented) {
  for (const OptionDoc& d : optionDocs()) {
    SCOPED_TRACE(std::string(d.name));
    std::vector<std::string> args{std::string(d.name)};
    // One argument per word of the value ("PAGE FILE" takes two).
    std::istringstream words{std::string(d.value)};
    // "WxH" becomes a size the parser accepts and any other word a plain "x", so "PAGE FILE" gives
    // --align x x. An empty value adds nothing and leaves the bare flag.
    for (std::string w; words >> w;) args.push_back(w == "WxH" ? "640x480" : "x");
    EXPECT_EQ(parse(args).error, "");
    // A documented option must also stand in the usage text, right after an opening bracket.
    EXPECT_NE(usage().find("[" + std::string(d.name)), std::string::npos);
    if (!d.value.empty()) {
      EXPECT_NE(parse({std::string(d.name)}).error, "") << "a valued option without its value";
    } else {
      EXPECT_NE(parse({std::string(d.name) + "=1"}).error, "") << "a flag given a value";
    }
  }
}

TEST(OptionsTest, ContentIsFoundBesideTheProgramInstalledOrInTheBuildTree) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("pebble-lookup-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  struct Case {
    const char* name;
    std::vector<std::string> folders;  // made under root
    std::string program, expected;     // relative to root; expected "" for the installed place named at build time
  };
  // The lookup goes up from the program's folder to its parent: for p/app/pebblelite it prefers
  // p/share/pebblelite to p/content, and with neither there it gives the place fixed at build
  // time.
  const Case cases[] = {
      {"installed", {"usr/bin", "usr/share/pebblelite"}, "usr/bin/pebblelite", "usr/share/pebblelite"},
      {"moved prefix", {"opt/x/bin", "opt/x/share/pebblelite"}, "opt/x/bin/pebblelite", "opt/x/share/pebblelite"},
      {"build tree", {"build/app", "build/content"}, "build/app/pebblelite", "build/content"},
      {"both: the installed wins", {"p/app", "p/content", "p/share/pebblelite"}, "p/app/pebblelite", "p/share/pebblelite"},
      {"neither", {"lone/bin"}, "lone/bin/pebblelite", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Just the folders are made, never the program file, so the lookup has to work from the path
    // alone. Each case has its own folder under root, so no case finds another's content.
    for (const std::string& f : c.folders) std::filesystem::create_directories(root / c.name / f);
    const std::string found = contentFolderBeside((root / c.name / c.program).string());
    EXPECT_EQ(found, c.expected.empty() ? std::string(PEBBLE_INSTALLED_CONTENT_FULL) : (root / c.name / c.expected).string());
  }
  std::filesystem::remove_all(root);
}

// The last pair is the size of the real screen, which the cases below reach with --fullscreen; a
// plain window opens at 1024x640.
Desktop desktop() { return Desktop{"ThinkPad", "Linux", "6.1", {1920, 1080}}; }

TEST(LaunchTest, DesktopWindowIsTheScreenUnlessEmulated) {
  struct Case {
    std::vector<std::string> args;
    const char* model;
    int screenW, screenH, windowW, windowH;
    // The content width follows from the model and the shape: 1024/640 is 1.6 and gives 512,
    // 1140/640 and 1920/1080 are about 1.78 and give 570, and the iPad model gives 480.
    float contentW;
  };
  const Case cases[] = {
      // The desktop's screen is its window: 1024x640 by default, ratio 1.6.
      {{}, "ThinkPad", 1024, 640, 1024, 640, 512},
      {{"--window", "1140x640"}, "ThinkPad", 1140, 640, 1140, 640, 570},
      // --screen emulates a device and sizes the window the same...
      {{"--model", "iPhone6,1", "--screen", "1136x640"}, "iPhone6,1", 1136, 640, 1136, 640, 568},
      // ...unless --window gives the window its own size.
      {{"--model", "iPad8,1", "--screen", "2048x1536", "--window", "1024x768"}, "iPad8,1", 2048, 1536, 1024, 768,
       480},
      {{"--fullscreen"}, "ThinkPad", 1920, 1080, 1920, 1080, 570},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "defaults" : c.args.front() + " " + c.args.back());
    const Launch l = launchConfig(parse(c.args).options, desktop());
    ASSERT_EQ(l.error, "");
    EXPECT_EQ(l.config.device.model, c.model);
    EXPECT_EQ(l.config.device.screenWidth, c.screenW);
    EXPECT_EQ(l.config.device.screenHeight, c.screenH);
    EXPECT_EQ(l.config.viewport.pixelWidth, c.windowW);
    EXPECT_EQ(l.config.viewport.pixelHeight, c.windowH);
    EXPECT_EQ(l.config.viewport.contentWidth, c.contentW);
  }
}

TEST(LaunchTest, FoldersAndPlatformFromTheCommandLine) {
  const Launch l = launchConfig(parse({"--content", "/c", "--documents", "/d", "--platform", "Android",
                                       "--platform-version", "9", "--headless"})
                                    .options,
                                desktop());
  EXPECT_EQ(l.config.folders.content, "/c");
  EXPECT_EQ(l.config.folders.documents, "/d");
  // No --temp was given, so launchConfig() has to supply a folder itself.
  EXPECT_FALSE(l.config.folders.temp.empty());
  EXPECT_EQ(l.config.device.platformName, "Android");
  EXPECT_EQ(l.config.device.platformVersion, "9");
  EXPECT_TRUE(l.config.headless);
}

TEST(LaunchTest, EventsFileIsParsedAndAMalformedLineIsNamed) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pebble-shell-launch";
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.txt").string(), bad = (dir / "bad.txt").string();
  // The commands stand out of time order, and the comment line must not count as one: four lines
  // give three commands, the key at 50 first. Each unnamed stream closes at the end of its
  // statement, so the files are complete before they are read.
  std::ofstream(good) << "# start\nat 100 tap 10 20\nat 50 key back\nat 200 exit\n";
  std::ofstream(bad) << "at 100 tap 10 20\nat 200 tapp 1 2\n";

  const Launch ok = launchConfig(parse({"--events", good}).options, desktop());
  ASSERT_EQ(ok.error, "");
  ASSERT_EQ(ok.config.script.size(), 3u);
  EXPECT_EQ(ok.config.script.front().type, plat::ScriptCommand::Type::Key);  // sorted by time
  EXPECT_EQ(ok.config.script.back().type, plat::ScriptCommand::Type::Exit);

  const Launch broken = launchConfig(parse({"--events", bad}).options, desktop());
  // Lines count from 1, and the misspelt tapp is on the second.
  EXPECT_NE(broken.error.find(":2:"), std::string::npos) << broken.error;
  const Launch missing = launchConfig(parse({"--events", (dir / "none.txt").string()}).options, desktop());
  EXPECT_NE(missing.error.find("none.txt"), std::string::npos) << missing.error;
  std::filesystem::remove_all(dir);
}

// A relative folder means the folder where the app was started, for the whole run: a recording
// written into a relative --temp must be found there again when it is loaded as a sound.
TEST(LaunchTest, EveryFolderIsMadeAbsolute) {
  const std::string here = std::filesystem::current_path().string();
  const Launch l = launchConfig(
      parse({"--content", "gen/content", "--documents", "docs", "--temp", "rec/", "--pictures", "./pics"}).options, desktop());
  const plat::Folders& f = l.config.folders;
  EXPECT_EQ(f.content, here + "/gen/content");
  EXPECT_EQ(f.documents, here + "/docs");
  EXPECT_EQ(f.temp, here + "/rec");
  // The working folder is put in front and trailing slashes go, but the path is not otherwise
  // tidied: ./pics keeps its dot.
  EXPECT_EQ(f.pictures, here + "/./pics");
  EXPECT_EQ(f.resolve(f.temp + "/page1.aif"), here + "/rec/page1.aif") << "not taken into the content folder";
  EXPECT_EQ(launchConfig(parse({"--temp", "/t//"}).options, desktop()).config.folders.temp, "/t");
}

// Scripts that are not files, too big or hostile are refused before anything runs.
TEST(LaunchTest, EventsFilesThatAreNotPlainScriptsAreRefused) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pebble-shell-events-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo").string(), big = (dir / "big.txt").string();
  // Opening a FIFO for reading normally waits until someone writes, and /dev/zero never ends, so
  // both must be turned down by file type; reading them to the end would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(big) << "at 1 quit\n";
  // One byte past the limit. resize_file() needs an existing file, hence the line written first.
  std::filesystem::resize_file(big, plat::kMaxScriptBytes + 1);  // sparse: nothing is written
  const std::pair<std::string, std::string> cases[] = {
      {dir.string(), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {fifo, "is not a regular file"},
      {big, "is larger than 64 MB"},
      {(dir / "none.txt").string(), "cannot read the events file"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    const Launch l = launchConfig(parse({"--events", path}).options, desktop());
    EXPECT_NE(l.error.find(message), std::string::npos) << l.error;
    // A refused file leaves no commands behind, not even part of a script.
    EXPECT_TRUE(l.config.script.empty());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace app
