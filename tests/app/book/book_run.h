#pragma once
// The pebblelite executable run from outside, headless, on a 960x640 iPhone held in landscape
// (content area 480 x 320), over an --events script; the dumps it wrote are read back afterwards.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/system/json_store.h"
#include "tests/app/shell/app_harness.h"

namespace app::book::testing {

class BookRun {
 public:
  // Runs script (dump paths relative to a fresh folder of the run's own) to its end.
  explicit BookRun(const std::string& script) : dir_("book-run") {
    dir_.write("events.txt", script);
    const std::string cmd = "cd '" + dir_.str() +
                            "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
                            PEBBLE_BINARY + "' --headless --model iPhone3,1 --screen 960x640 --content '" +
                            PEBBLE_TEST_CONTENT_DIR "' --documents '" + dir_.file("docs") + "' --temp '" +
                            dir_.file("tmp") + "' --pictures '" + dir_.file("pictures") +
                            "' --video-server http://127.0.0.1:9/ --events events.txt 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out_.append(buf, n);
    const int status = pclose(p);
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int code() const { return code_; }
  const std::string& output() const { return out_; }
  // The dump written as name; a test failure (and null) when it is missing or unreadable.
  plat::Json dump(const std::string& name) const {
    if (!dir_.exists(name)) {
      ADD_FAILURE() << "no dump " << name << "; the run said:\n" << out_;
      return nullptr;
    }
    return plat::decodeJson(dir_.read(name)).valueOr(nullptr);
  }

 private:
  app::testing::TempFolder dir_;
  int code_ = -1;
  std::string out_;
};

// The first node of a dump's display tree whose field is name, or an empty object.
inline plat::Json field(const plat::Json& node, const std::string& name) {
  if (!node.is_object()) return plat::Json::object();
  if (node.value("field", "") == name) return node;
  if (node.contains("children"))
    for (const plat::Json& c : node["children"])
      if (plat::Json found = field(c, name); !found.empty()) return found;
  return plat::Json::object();
}

// What a dump says of one sound channel, or an empty object when it holds no sound.
inline plat::Json channel(const plat::Json& dump, int number) {
  if (dump.is_object() && dump.contains("audio"))
    for (const plat::Json& c : dump["audio"]["channels"])
      if (c.value("channel", 0) == number) return c;
  return plat::Json::object();
}

}  // namespace app::book::testing
