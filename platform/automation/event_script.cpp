/*
 * Turns the text of an event script into commands ordered by time. parseEventScript takes the text
 * line by line, refuses stray control characters, strips comments and hands what is left to
 * parseLine, which checks the words and fills in one ScriptCommand. The helpers report what is
 * wrong without saying where; parseEventScript puts the file name and line number in front. The
 * first bad line fails the whole script, so no partial list is returned.
 */
#include "platform/automation/event_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/display/geometry.h"

namespace plat {

namespace {

// What is wrong with a line, before the file and line are put in front of it.
Failure wrong(std::string what) { return {std::move(what), EINVAL}; }

// The stream splits on any whitespace, but control characters other than tabs are refused before
// this runs, so it cuts words at the same places as restAfter.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string quoted(const std::string& s) { return "'" + escapedForTerminal(s) + "'"; }

// Takes an unsigned char because a plain char may be signed, and the bytes of UTF-8 text above
// 0x7F would then be negative and pass for control characters.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

Result<double> number(const std::string& s, const char* what) {
  // Plain decimals only (strtod would also take hex, "inf" and a leading plus); strtod rather
  // than from_chars, which not every C++ library has for floating point. The app never changes
  // the C locale, so the decimal point is always '.'.
  const bool plain = !s.empty() && s.front() != '+' && s.find_first_not_of("0123456789.eE+-") == std::string::npos;
  char* end = nullptr;
  const double v = plain ? std::strtod(s.c_str(), &end) : 0;
  // Comparing end with the end of the string refuses leftovers such as "1-2", where strtod stops
  // after the 1. The finite check catches overflow: "1e999" has only permitted characters but
  // reads as infinity. Exponents are accepted, so "1e3" is 1000.
  if (!plain || end != s.c_str() + s.size() || !std::isfinite(v))
    return wrong(std::string("bad ") + what + " " + quoted(s));
  return v;
}

Result<int> touchId(const std::string& s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // An id too large for int sets ec, "7x" stops short of the end, and "-1" parses but is refused
  // by the sign check.
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return wrong("bad touch id " + quoted(s));
  return v;
}

// Everything after the first `skip` words, trimmed: paths may hold spaces.
std::string restAfter(const std::string& line, std::size_t skip) {
  // Each round steps over the blanks before a word and then over the word itself. For "at 500 dump
  // my file.json" and a skip of 3, pos stops at the blank after "dump" and the result is "my
  // file.json". A line that ends with the last skipped word gives an empty string.
  std::size_t pos = 0;
  for (std::size_t i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  std::size_t b = line.find_first_not_of(" \t", pos);
  if (b == std::string::npos) return "";
  return line.substr(b, line.find_last_not_of(" \t") - b + 1);
}

Result<> expectCount(const std::vector<std::string>& w, std::size_t n, const char* usage) {
  if (w.size() != n) return wrong(std::string("expected '") + usage + "'");
  return {};
}

// The line without its comment: from a '#' that begins a word (so a path may still hold one) to the end.
std::string withoutComment(const std::string& line) {
  // "at 5 dump a#b.json # note" keeps its first '#', which follows a letter, and is cut at the
  // second.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  // Strictly longer, so a bare ".png" with no name before it does not count as a path.
  return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// X and Y of a tap or touch, from the words at i and i + 1.
Result<Point> position(const std::vector<std::string>& w, std::size_t i) {
  // Reads w[i + 1] unchecked, so callers run expectCount first.
  const Result<double> x = number(w[i], "x");
  if (!x) return x.failure();
  const Result<double> y = number(w[i + 1], "y");
  if (!y) return y.failure();
  return Point{static_cast<float>(*x), static_cast<float>(*y)};
}

// Expects a line already stripped of its comment and of control characters. The word count is
// checked in each branch before later words are read, since the commands differ in length.
Result<ScriptCommand> parseLine(const std::string& line) {
  std::vector<std::string> w = words(line);
  if (w.size() < 3 || w[0] != "at") return wrong("expected 'at <ms> <command>'");
  ScriptCommand c;
  const Result<double> at = number(w[1], "time");
  if (!at) return at.failure();
  c.atMs = *at;
  // number lets negative values through, as coordinates may need them, so the range of a time is
  // checked here.
  if (c.atMs < 0 || c.atMs > kMaxScriptMs) return wrong("bad time " + quoted(w[1]) + " (0 to 86400000 ms)");
  const std::string& cmd = w[2];
  using T = ScriptCommand::Type;
  if (cmd == "tap") {
    if (Result<> counted = expectCount(w, 5, "at <ms> tap X Y"); !counted) return counted.failure();
    const Result<Point> p = position(w, 3);
    if (!p) return p.failure();
    c.type = T::Tap;
    c.x = p->x;
    c.y = p->y;
  } else if (cmd == "touch") {
    if (Result<> counted = expectCount(w, 7, "at <ms> touch began|moved|ended|cancelled ID X Y"); !counted)
      return counted.failure();
    c.type = T::Touch;
    static const std::pair<const char*, Phase> phases[] = {
        {"began", Phase::Began}, {"moved", Phase::Moved}, {"ended", Phase::Ended}, {"cancelled", Phase::Cancelled}};
    auto it = std::find_if(std::begin(phases), std::end(phases), [&](auto& p) { return w[3] == p.first; });
    if (it == std::end(phases)) return wrong("unknown touch phase " + quoted(w[3]));
    c.phase = it->second;
    const Result<int> id = touchId(w[4]);
    if (!id) return id.failure();
    c.id = *id;
    const Result<Point> p = position(w, 5);
    if (!p) return p.failure();
    c.x = p->x;
    c.y = p->y;
  } else if (cmd == "key") {
    if (w.size() != 4 && w.size() != 5) return wrong("expected 'at <ms> key back [down|up]'");
    if (w[3] != "back") return wrong("unknown key " + quoted(w[3]));
    c.type = T::Key;
    c.arg = w[3];
    // Without a fifth word, c.key keeps its default of a press and release at once.
    if (w.size() == 5) {
      if (w[4] != "down" && w[4] != "up") return wrong("expected 'at <ms> key back [down|up]'");
      c.key = w[4] == "down" ? ScriptCommand::KeyMotion::Down : ScriptCommand::KeyMotion::Up;
    }
  } else if (cmd == "suspend" || cmd == "resume" || cmd == "exit" || cmd == "video-close" || cmd == "quit") {
    if (w.size() != 3) return wrong("unexpected " + quoted(w[3]) + " after " + quoted(cmd));
    c.type = cmd == "suspend" ? T::Suspend
             : cmd == "resume" ? T::Resume
             : cmd == "exit"   ? T::Exit
             : cmd == "quit"   ? T::Quit
                               : T::VideoClose;
  } else if (cmd == "screenshot" || cmd == "dump") {
    const char* ext = cmd == "screenshot" ? ".png" : ".json";
    c.type = cmd == "screenshot" ? T::Screenshot : T::Dump;
    // Taken from the line rather than from w, which would split a path at its spaces; for the same
    // reason the words are not counted here.
    c.arg = restAfter(line, 3);
    if (!endsWith(c.arg, ext)) return wrong("expected 'at <ms> " + cmd + " PATH" + ext + "'");
  } else {
    return wrong("unknown command " + quoted(cmd));
  }
  return c;
}

}  // namespace

std::string escapedForTerminal(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    // Doubling the backslash keeps the output unambiguous: a real escape byte prints as \x1b,
    // while those four characters typed in the text print as \\x1b.
    if (c == '\\') {
      out += "\\\\";
    } else if (isControl(c)) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Result<std::vector<ScriptCommand>> parseEventScript(const std::string& text, const std::string& fileName) {
  std::vector<ScriptCommand> commands;
  // Escaped once here; the reasons added later have already had their quoted words escaped, and a
  // second pass would double their backslashes.
  const std::string shownName = escapedForTerminal(fileName);
  auto at = [&shownName](int number, const std::string& what) {
    return wrong(shownName + ":" + std::to_string(number) + ": " + what);
  };
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines are counted too, so the numbers match what an editor shows.
  for (int number = 1; std::getline(in, line); ++number) {
    // The CR of a CRLF ending has to go before the check below, which would refuse it. That check
    // in turn runs before comments are cut, so a control character inside a comment also fails the
    // script.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A NUL would cut a path short on its way to the system; no other control byte has a use.
    const auto bad = std::find_if(line.begin(), line.end(), [](char ch) { return ch != '\t' && isControl(static_cast<unsigned char>(ch)); });
    if (bad != line.end())
      return at(number, "control character " + escapedForTerminal(std::string(1, *bad)) + " in the line");
    line = withoutComment(line);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    Result<ScriptCommand> c = parseLine(line);
    if (!c) return at(number, c.reason());
    // Set before the sort, so a command still knows its place in the file after it has moved.
    c->line = number;
    commands.push_back(std::move(c).value());
  }
  // Stability matters for commands with equal times: a touch that begins and ends at the same ms
  // must stay in the order written.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.atMs < b.atMs; });
  return commands;
}

}  // namespace plat
