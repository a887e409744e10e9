/*
 * Checks parseEventScript, which turns the text of an automation script into a list of timed
 * commands or into one message naming the file and line. In a good script comments and blank lines
 * drop out and the commands come back sorted by time. One bad line refuses the whole script, so a
 * caller never gets part of one. Messages may be printed on a terminal, so control bytes appear in
 * them as escapes.
 */
#include "platform/automation/event_script.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using T = ScriptCommand::Type;

TEST(EventScript, ParsesEveryCommand) {
  // A # opens a comment only at the start of a word: it does after the tab in the key line, but
  // not inside tree#2.json. A path runs on to the end of the line or to such a comment, so it may
  // hold spaces, as in "my shot.png".
  const std::string text =
      "# a comment, then a blank line\n"
      "\n"
      "at 0 tap 240 160  # a comment after a command\n"
      "at 10.5 touch began 2 1.5 -3\n"
      "at 20 touch moved 2 4 5\r\n"
      "at 30 touch ended 2 4 5\n"
      "at 31 touch cancelled 3 0 0\n"
      "at 40 key back\t#the tab before it counts as a space\n"
      "  at 50 suspend\n"
      "at 60 resume\n"
      "at 70 screenshot out/my shot.png\n"
      "at 80 dump out/tree#2.json # a '#' inside a word is the path's\n"
      "at 90 video-close\n"
      "at 95 exit\n"
      "at 100 quit\n"
      "at 110 key back down\n"
      "at 120 key back up #\n";
  const Result<std::vector<ScriptCommand>> s = parseEventScript(text, "events.txt");
  ASSERT_TRUE(s) << s.reason();
  // The text has 17 lines; the comment and the blank line give no command, which leaves 15.
  ASSERT_EQ(s->size(), 15u);
  const auto& c = *s;
  EXPECT_EQ(c[0].type, T::Tap);
  EXPECT_EQ(c[0].x, 240);
  EXPECT_EQ(c[0].y, 160);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].type, T::Touch);
  EXPECT_EQ(c[1].atMs, 10.5);
  EXPECT_EQ(c[1].phase, Phase::Began);
  EXPECT_EQ(c[1].id, 2);
  EXPECT_EQ(c[1].x, 1.5f);
  EXPECT_EQ(c[1].y, -3);
  EXPECT_EQ(c[2].phase, Phase::Moved);
  EXPECT_EQ(c[3].phase, Phase::Ended);
  EXPECT_EQ(c[4].phase, Phase::Cancelled);
  EXPECT_EQ(c[4].id, 3);
  EXPECT_EQ(c[5].type, T::Key);
  EXPECT_EQ(c[5].arg, "back");
  // A key with no word after it is pressed and released by one command; down and up give the two
  // halves separately.
  EXPECT_EQ(c[5].key, ScriptCommand::KeyMotion::PressAndRelease);
  EXPECT_EQ(c[6].type, T::Suspend);
  EXPECT_EQ(c[7].type, T::Resume);
  EXPECT_EQ(c[8].type, T::Screenshot);
  EXPECT_EQ(c[8].arg, "out/my shot.png");
  EXPECT_EQ(c[9].type, T::Dump);
  EXPECT_EQ(c[9].arg, "out/tree#2.json");
  EXPECT_EQ(c[10].type, T::VideoClose);
  EXPECT_EQ(c[11].type, T::Exit);
  EXPECT_EQ(c[12].type, T::Quit);
  EXPECT_EQ(c[13].type, T::Key);
  EXPECT_EQ(c[13].key, ScriptCommand::KeyMotion::Down);
  EXPECT_EQ(c[14].key, ScriptCommand::KeyMotion::Up);
}

TEST(EventScript, SortsByTimeKeepingTheOrderOfEqualTimes) {
  // Quit is written first and must come out last. The two taps share the time 10 and are told
  // apart by x, so the sort has to be stable.
  const Result<std::vector<ScriptCommand>> s =
      parseEventScript("at 50 quit\nat 10 tap 1 1\nat 10 tap 2 2\nat 0 suspend\n", "e");
  ASSERT_TRUE(s) << s.reason();
  ASSERT_EQ(s->size(), 4u);
  EXPECT_EQ((*s)[0].type, T::Suspend);
  EXPECT_EQ((*s)[1].x, 1);
  EXPECT_EQ((*s)[2].x, 2);
  EXPECT_EQ((*s)[3].type, T::Quit);
}

TEST(EventScript, MalformedLinesNameTheFileAndLine) {
  // A time that is no number gets the bare message, while a number out of range also gets the
  // limits, the upper one being a day: 24 * 60 * 60 * 1000 = 86400000 ms. Too few or too many
  // words for a tap show the form expected; the right count with a bad value names that value. nan
  // is refused as a coordinate.
  const std::pair<const char*, const char*> cases[] = {
      {"tap 1 2", "events.txt:2: expected 'at <ms> <command>'"},
      {"at", "events.txt:2: expected 'at <ms> <command>'"},
      {"at soon tap 1 2", "events.txt:2: bad time 'soon'"},
      {"at -5 tap 1 2", "events.txt:2: bad time '-5' (0 to 86400000 ms)"},
      {"at 1e300 tap 1 2", "events.txt:2: bad time '1e300' (0 to 86400000 ms)"},
      {"at 86400001 quit", "events.txt:2: bad time '86400001' (0 to 86400000 ms)"},
      {"at 5 tapp 1 2", "events.txt:2: unknown command 'tapp'"},
      {"at 5 tap 1", "events.txt:2: expected 'at <ms> tap X Y'"},
      {"at 5 tap 1 2 3", "events.txt:2: expected 'at <ms> tap X Y'"},
      {"at 5 tap x 2", "events.txt:2: bad x 'x'"},
      {"at 5 tap 1 nan", "events.txt:2: bad y 'nan'"},
      {"at 5 touch pressed 1 2 3", "events.txt:2: unknown touch phase 'pressed'"},
      {"at 5 touch began one 2 3", "events.txt:2: bad touch id 'one'"},
      {"at 5 touch began 1 2", "events.txt:2: expected 'at <ms> touch began|moved|ended|cancelled ID X Y'"},
      {"at 5 key home", "events.txt:2: unknown key 'home'"},
      {"at 5 key", "events.txt:2: expected 'at <ms> key back [down|up]'"},
      {"at 5 key back held", "events.txt:2: expected 'at <ms> key back [down|up]'"},
      {"at 5 key back down now", "events.txt:2: expected 'at <ms> key back [down|up]'"},
      {"at 5 quit now", "events.txt:2: unexpected 'now' after 'quit'"},
      {"at 5 screenshot shot.jpg", "events.txt:2: expected 'at <ms> screenshot PATH.png'"},
      {"at 5 dump", "events.txt:2: expected 'at <ms> dump PATH.json'"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    const Result<std::vector<ScriptCommand>> s =
        parseEventScript(std::string("at 0 tap 1 1\n") + line + "\nat 9 quit\n", "events.txt");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.reason(), message);
  }
}

// Control bytes would cut a path short (NUL) or drive the terminal the message is printed on.
TEST(EventScript, ControlBytesAreRefusedAndShownEscaped) {
  using namespace std::string_literals;
  // The first line needs the s suffix: as a plain literal it would end at the NUL and reach the
  // parser as "at 5 dump out". A CR is refused in the middle of a line, though one that closes the
  // line is accepted.
  const std::pair<std::string, std::string> cases[] = {
      {"at 5 dump out\0.txt.json"s, "events.txt:2: control character \\x00 in the line"},
      {"at 5 \x1b[2Jtap 1 2", "events.txt:2: control character \\x1b in the line"},
      {"at 5 tap 1\r 2", "events.txt:2: control character \\x0d in the line"},
      {"at 5 tap 1 2\x7f", "events.txt:2: control character \\x7f in the line"},
  };
  for (const auto& [line, message] : cases) {
    // gtest prints the trace when a check fails, so the raw control bytes must not go into it.
    SCOPED_TRACE(escapedForTerminal(line));
    const Result<std::vector<ScriptCommand>> s =
        parseEventScript("at 0 tap 1 1\n" + line + "\nat 9 quit\n", "events.txt");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.reason(), message);
  }
  // The file's name is printed too.
  const Result<std::vector<ScriptCommand>> named = parseEventScript("at 5 jump\n", "ev\x1b]0;x\x07.txt");
  EXPECT_EQ(named.reason(), "ev\\x1b]0;x\\x07.txt:1: unknown command 'jump'");
  // Tabs between words, a closing CR and the last moment of a day stay good.
  const Result<std::vector<ScriptCommand>> fine = parseEventScript("at\t86400000\tquit\r\n", "events.txt");
  ASSERT_TRUE(fine) << fine.reason();
  EXPECT_EQ(fine->at(0).atMs, 86400000);
  // A backslash is doubled so that text which already reads \x0a cannot be mistaken for an escaped
  // newline.
  EXPECT_EQ(escapedForTerminal("a\\b\n"), "a\\\\b\\x0a");
}

}  // namespace
}  // namespace plat
