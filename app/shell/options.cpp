/*
 * Parses the command line into Options and builds the --help text from two tables. parseOptions
 * walks the arguments once, left to right, writes each value straight into its field through a map
 * of setters, and stops at the first argument it cannot use. Its maps and the optionDocs table are
 * separate lists, so a new option needs an entry in both: one makes it work, the other makes it
 * appear in the help. The content-folder functions look on the disk and yield a path that suits
 * parseOptions' defaultContent.
 */
#include "app/shell/options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>

namespace app {

namespace fs = std::filesystem;

// Splits at the first lower-case x, so "1024x768" gives 1024 and 768. In "1024x768x2" the second
// side is "768x2", which fails because a number must fill its whole side.
std::optional<PixelSize> parsePixelSize(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto side = [](const std::string& s) -> std::optional<int> {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars skips no spaces and takes no plus sign, and it may stop early, hence the test
    // that it reached the end: "12px" is refused. A number too large for int comes back as an
    // error in ec, and a minus sign parses but falls below 1.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 16384) return std::nullopt;
    return v;
  };
  std::optional<int> w = side(text.substr(0, x)), h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return PixelSize{*w, *h};
}

std::span<const OptionDoc> optionDocs() {
  // Static, so the span handed out stays valid after the return; the string views point at
  // literals, which last as long as the program.
  static constexpr OptionDoc docs[] = {
      {"--content", "DIR", "the generated content folder (else the one installed beside the program)"},
      {"--documents", "DIR", "where the settings file pebblelite.json is kept"},
      {"--temp", "DIR", "where recordings are kept"},
      {"--pictures", "DIR", "the photo library"},
      {"--video-server", "URL", "base address of the video server (else $PEBBLE_VIDEO_SERVER, else the local one; "
                                "none for no server)"},
      {"--model", "NAME", "device model to emulate (\"iPad8,1\", \"iPhone10,3\", ...)"},
      {"--platform", "NAME", "platform name to report"},
      {"--platform-version", "V", "platform version to report"},
      {"--screen", "WxH", "screen pixels to emulate (also the window size unless --window)"},
      {"--window", "WxH", "window size in pixels"},
      {"--fullscreen", "", "fill the display"},
      {"--headless", "", "no window, no sound device, virtual clock stepped 1/60 s a frame"},
      {"--events", "FILE", "replay a script of taps, touches, keys and lifecycle events"},
      {"--follow-my-voice", "", "light the words where the child's own recording says them, for this run "
                                "(\"followMyVoice\": true in the settings file's Appdb keeps it on)"},
      {"--align", "PAGE FILE", "print where the recording FILE (AIFF or WAV) says each word of page PAGE, as JSON, and end"},
      {"--help", "", "print this help and end"},
      {"--version", "", "print the version and end"},
  };
  return docs;
}

std::span<const ExitStatusDoc> exitStatusDocs() {
  static constexpr ExitStatusDoc docs[] = {
      {kExitOk, "the app ended normally (--align: the table was printed)"},
      {kExitAnotherRun, "another pebblelite is already running with the same documents folder"},
      {kExitRefused, "an option, an events script or an --align page or recording it cannot use"},
      {kExitTooLittleHeard, "--align heard too little of the page in the recording to follow it"},
      {kExitScriptOutput, "a screenshot or dump the events script asked for could not be written"},
      {kExitNoWindow, "no window could be opened, or no renderer made for it (the reason is said)"},
  };
  return docs;
}

// Two passes over optionDocs: first the bracketed synopsis, wrapped, then one line of help per
// option, followed by the exit statuses.
std::string usage() {
  const std::string lead = "usage: pebblelite ", indent(lead.size(), ' ');
  std::string out = lead, line;
  for (const OptionDoc& d : optionDocs()) {
    std::string item = "[" + std::string(d.name) + (d.value.empty() ? "" : " " + std::string(d.value)) + "]";
    // Lines hold at most 100 characters, counting the 18 of the lead or its indent. With 60
    // characters in line, an item of 21 still fits (18 + 60 + 1 + 21 = 100) and one of 22 moves to
    // the next line. An item too long for any line is still placed, since an empty line is never
    // broken.
    if (!line.empty() && lead.size() + line.size() + 1 + item.size() > 100) {
      out += line + "\n" + indent;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + item;
  }
  out += line + "\n";
  for (const OptionDoc& d : optionDocs()) {
    std::string left = "  " + std::string(d.name) + (d.value.empty() ? "" : " " + std::string(d.value));
    // Help starts at column 25: "  --content DIR" is 15 characters and gets 10 spaces. A left part
    // of 25 or more would still get one space, so name and help never run together.
    left.resize(std::max<std::size_t>(left.size() + 1, 25), ' ');
    out += left + std::string(d.help) + "\n";
  }
  out += "exit status:\n";
  for (const ExitStatusDoc& d : exitStatusDocs())
    out += "  " + std::to_string(static_cast<int>(d.status)) + "  " + std::string(d.meaning) + "\n";
  return out;
}

// Takes the first candidate that is a directory, so an installed content folder wins over the
// build tree's.
std::string contentFolderBeside(const std::string& executable) {
  const fs::path dir = fs::path(executable).parent_path();
  for (const char* relative : {PEBBLE_INSTALLED_CONTENT, PEBBLE_BUILD_CONTENT}) {
    // With an error code, is_directory answers false for a path it cannot examine instead of
    // throwing, and the search goes on.
    std::error_code ec;
    const fs::path candidate = (dir / relative).lexically_normal();
    if (fs::is_directory(candidate, ec)) return candidate.string();
  }
  // Returned without a look at the disk, so the caller may get a folder that does not exist.
  return PEBBLE_INSTALLED_CONTENT_FULL;
}

std::string defaultContentFolder() {
  std::error_code ec;
  // On Linux this link names the running executable's own file, however the program was called.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Without /proc (a bare chroot) the program cannot see where it lies: the installed place is the best guess.
  return ec ? std::string(PEBBLE_INSTALLED_CONTENT_FULL) : contentFolderBeside(self.string());
}

// An option given twice keeps its last value. On failure the result carries the error together
// with whatever was set before it, so check error before using options.
ParsedOptions parseOptions(const std::vector<std::string>& args, const std::string& defaultContent) {
  ParsedOptions out;
  Options& o = out.options;
  o.content = defaultContent;
  // Makes a setter bound to one field of out.options; a setter returns an empty string for
  // success, otherwise the error to show. The setters refer to the local out, so they must not
  // outlive this call.
  auto size = [&](std::optional<PixelSize>& target) {
    return [&target](const std::string& name, const std::string& v) -> std::string {
      target = parsePixelSize(v);
      return target ? "" : name + " wants WxH in pixels (e.g. 1024x768), not '" + v + "'";
    };
  };
  // Generic because content is a plain string while the other text fields are optional ones. An
  // empty value is refused, so "--documents=" is an error rather than an empty folder name.
  auto text = [](auto& target) {
    return [&target](const std::string& name, const std::string& v) -> std::string {
      if (v.empty()) return name + " wants a value";
      target = v;
      return "";
    };
  };
  using Setter = std::function<std::string(const std::string&, const std::string&)>;
  const std::map<std::string, Setter> valued{
      {"--content", text(o.content)},           {"--documents", text(o.documents)},
      {"--temp", text(o.temp)},                 {"--pictures", text(o.pictures)},
      {"--video-server", text(o.videoServer)},  {"--model", text(o.model)},
      {"--platform", text(o.platformName)},     {"--platform-version", text(o.platformVersion)},
      {"--screen", size(o.screen)},             {"--window", size(o.window)},
      {"--events", text(o.events)},
  };
  const std::map<std::string, bool*> flags{{"--fullscreen", &o.fullscreen}, {"--headless", &o.headless},
                                           {"--help", &o.help},             {"--version", &o.version},
                                           {"--follow-my-voice", &o.followMyVoice}};
  auto fail = [&out](std::string error) {
    out.error = std::move(error);
    return out;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only the first equals sign splits, so a value may contain more of them: "--video-server=a=b"
    // gives the value "a=b".
    if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "--align") {
      // The one option of two values: a page and a recording.
      if (value || i + 2 >= args.size()) return fail("--align wants a page and a recording file");
      // Both arguments are kept as text; whether the page or the recording can be used is not
      // checked here.
      o.align = std::pair(args[i + 1], args[i + 2]);
      // Skips the two values; the loop's own step then moves past the option itself.
      i += 2;
    } else if (auto f = flags.find(name); f != flags.end()) {
      // A flag is set by its presence alone, so "--headless=1" is refused rather than read as
      // true.
      if (value) return fail(name + " takes no value");
      *f->second = true;
    } else if (auto v = valued.find(name); v != valued.end()) {
      if (!value) {
        if (i + 1 >= args.size()) return fail(name + " wants a value");
        // The next argument is taken as the value whatever it looks like, even when it begins with
        // two dashes, and the loop does not see it again.
        value = args[++i];
      }
      if (std::string err = v->second(name, *value); !err.empty()) return fail(err);
    } else {
      // Quotes the argument as typed, with any "=value" part that was cut from name. A bare word
      // without dashes ends here too.
      return fail("unknown option '" + args[i] + "'");
    }
  }
  return out;
}

}  // namespace app
