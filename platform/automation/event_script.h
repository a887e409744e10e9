#pragma once
// The --events script: one command a line, times in ms since start, positions in content units.
//   at T tap X Y | at T touch began|moved|ended|cancelled ID X Y | at T key back [down|up]
//   at T suspend|resume|exit | at T screenshot PATH.png | at T dump PATH.json
//   at T video-close | at T quit
// A '#' that begins a word starts a comment, on a line of its own or after a command; blank
// lines are ignored. Times run up to a day (86,400,000 ms);
// control characters (NUL included) are refused anywhere but tabs and a line's closing CR.

#include <string>
#include <vector>

#include "platform/input/events.h"
#include "platform/system/result.h"

namespace plat {

struct ScriptCommand {
  enum class Type { Tap, Touch, Key, Suspend, Resume, Exit, Screenshot, Dump, VideoClose, Quit };
  double atMs = 0;
  Type type = Type::Tap;
  Phase phase = Phase::Began;
  int id = 0;
  float x = 0, y = 0;
  // A key is pressed and released at once, or only goes down or up (to hold it between two commands).
  enum class KeyMotion { PressAndRelease, Down, Up };
  KeyMotion key = KeyMotion::PressAndRelease;
  std::string arg;  // key name or file path
  int line = 0;
};

// Commands sorted by time (stable for equal times); fails (EINVAL) at the first line that is
// wrong, the reason naming the file and line: "events.txt:3: unknown command 'tapp'".
Result<std::vector<ScriptCommand>> parseEventScript(const std::string& text, const std::string& fileName);

inline constexpr double kMaxScriptMs = 24.0 * 60 * 60 * 1000;
inline constexpr std::size_t kMaxScriptBytes = 64u << 20;

// Text safe to print on a terminal: control bytes (and DEL) as \xHH, a backslash doubled.
std::string escapedForTerminal(const std::string& text);

}  // namespace plat
