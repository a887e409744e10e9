#pragma once
// The pebblelite executable run from outside, headless, on an events script, as a child would
// drive it: what it printed, its exit code and the dumps it wrote. Optionally as an ordinary
// user (when the tests run as root, which ignores permissions) or with a library preloaded.

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/shell/app_harness.h"
#include "tests/e2e/child_run.h"

namespace app::testing {

inline constexpr unsigned kNobody = 65534;

struct OutsideRun {
  int code = -1;
  std::string out, err;
};

struct OutsideOptions {
  std::vector<std::string> args{};  // after the folder options, e.g. {"--model", "iPhone3,1"}
  std::vector<std::pair<std::string, std::string>> env{};
  bool asOrdinaryUser = false;  // drops root to uid/gid 65534 with setpriv; no effect for others
  std::string pictures{};       // --pictures; inside the folder when empty
};

// Whether a run as an ordinary user really drops privileges here.
inline bool dropsRoot() { return ::geteuid() == 0; }

// Writes script to events.txt in docs and runs the app on it with docs as documents folder.
inline OutsideRun runOutside(const TempFolder& docs, const std::string& script, const OutsideOptions& o = {}) {
  docs.write("events.txt", script);
  const bool drop = o.asOrdinaryUser && dropsRoot();
  // The ordinary user keeps its settings, recordings and dumps in the folder, and nothing else.
  if (drop && ::chown(docs.str().c_str(), kNobody, kNobody) != 0) return {};
  std::vector<std::string> argv;
  if (drop)
    argv = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
            "--clear-groups", PEBBLE_BINARY};
  else
    argv = {PEBBLE_BINARY};
  const std::vector<std::string> common = {
      "--headless", "--content", PEBBLE_TEST_CONTENT_DIR, "--documents", docs.str(), "--temp", docs.file("tmp"),
      "--pictures", o.pictures.empty() ? docs.file("pictures") : o.pictures, "--video-server", "http://127.0.0.1:9/",
      "--events", docs.file("events.txt")};
  argv.insert(argv.end(), common.begin(), common.end());
  argv.insert(argv.end(), o.args.begin(), o.args.end());
  // Leaks are checked in-process by the other tests; a preloaded library may come before ASan's.
  std::vector<std::pair<std::string, std::string>> env = {{"SDL_VIDEODRIVER", "offscreen"},
                                                          {"SDL_AUDIODRIVER", "dummy"},
                                                          {"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"}};
  env.insert(env.end(), o.env.begin(), o.env.end());
  const e2e::ChildResult r =
      e2e::runChild(argv, env, {}, docs.file("stdout.txt"), docs.file("stderr.txt"), std::chrono::seconds(120));
  return {r.exitCode, docs.read("stdout.txt"), docs.read("stderr.txt")};
}

// A dump the run wrote, or a discarded value when it is missing or broken.
inline nlohmann::json readDump(const TempFolder& docs, const std::string& name) {
  return nlohmann::json::parse(docs.read(name), nullptr, false);
}

// The first node of that field name in a dump, depth first, or nullptr.
inline const nlohmann::json* dumpField(const nlohmann::json& node, const std::string& field) {
  if (node.is_object() && node.value("field", "") == field) return &node;
  if (node.is_object() && node.contains("root")) return dumpField(node["root"], field);
  if (node.is_object() && node.contains("children"))
    for (const nlohmann::json& c : node["children"])
      if (const nlohmann::json* found = dumpField(c, field)) return found;
  return nullptr;
}

// A field's alpha in a dump; -1 when the field is not there.
inline double dumpAlpha(const nlohmann::json& dump, const std::string& field) {
  const nlohmann::json* f = dumpField(dump, field);
  return f ? f->value("alpha", -1.0) : -1.0;
}

}  // namespace app::testing
