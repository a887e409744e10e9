// Writes the manual page pebblelite(6) from the option and exit status tables behind --help, so the
// two never differ.
// usage: pebble_manpage OUT_FILE

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "app/shell/options.h"
#include "tables/counts.h"

namespace {

// Text as roff reads it: backslashes and hyphens escaped, no line starting with a control character.
std::string roff(std::string_view text) {
  // Escapes character by character, so a backslash added for one character is never escaped again:
  // "--a\b" becomes "\-\-a\eb".
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  // A leading dot or quote would make roff take the text as a request. The zero-width \& in front
  // prevents that and prints nothing: ".5" becomes "\&.5".
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string optionHead(const app::OptionDoc& d) {
  // The font changes are added around text already escaped; passed through roff() themselves, they
  // would print as plain characters. "--content" with the value "DIR" gives "\fB\-\-content\fR
  // \fIDIR\fR".
  std::string head = "\\fB" + roff(d.name) + "\\fR";
  if (!d.value.empty()) head += " \\fI" + roff(d.value) + "\\fR";
  return head;
}

std::string manual() {
  std::string m;
  // PEBBLE_VERSION must be a string literal, as the compiler joins it to its neighbours. The empty
  // argument is the date.
  m += ".TH PEBBLELITE 6 \"\" \"pebblelite " PEBBLE_VERSION "\" \"Games Manual\"\n";
  // No hyphenation and no right justification, so long option names and paths are not split by a
  // hyphen that is not theirs.
  m += ".nh\n.ad l\n";
  m += ".SH NAME\npebblelite \\- a narrated read\\-along story book for children, with colouring, puzzles and a "
       "photo booth\n";
  m += ".SH SYNOPSIS\n.B pebblelite\n";
  for (const app::OptionDoc& d : app::optionDocs()) m += "[" + optionHead(d) + "]\n";
  m += ".SH DESCRIPTION\nA story book of " + std::string(tables::kPageCountInWords) +
       " illustrated pages, read aloud while every word lights up as it is spoken. "
       "From the main menu a child also reaches colouring, jigsaw puzzles, a photo booth with stickers and two "
       "screens of short videos; a background tune plays throughout and can be muted.\n"
       ".PP\n"
       "Without options the app opens in a 1024x640 window. Its pictures, sounds and font are found in the "
       "folder installed beside the program (\\fI../share/pebblelite\\fR from its own file), so "
       "\\fB\\-\\-content\\fR is needed only to use another.\n";
  m += ".SH OPTIONS\n";
  // .TP takes the next line as the tag and what follows as its indented text, so the head has to
  // stay on one line of its own.
  for (const app::OptionDoc& d : app::optionDocs()) m += ".TP\n" + optionHead(d) + "\n" + roff(d.help) + "\n";
  // The fixed text is escaped by hand and only the joined command goes through roff(). That
  // command stands between .nf and .fi, which keep roff from filling its line.
  m += ".SH VIDEOS\n"
       "The page clips and the videos are fetched from a video server. The menu entry starts the program "
       "through \\fIpebblelite/video\\-server.sh\\fR in the system's libexec folder, which serves the installed "
       "clips (\\fIshare/pebblelite/videos\\fR) with \\fBlighttpd\\fR(8) on 127.0.0.1 while the app runs. "
       "From a terminal the same script takes the content folder and the program:\n"
       ".PP\n.RS\n.nf\n" +
       roff(PEBBLE_INSTALLED_VIDEO_SCRIPT " " PEBBLE_INSTALLED_CONTENT_FULL " " PEBBLE_INSTALLED_PROGRAM) + "\n"
       ".fi\n.RE\n.PP\n"
       "lighttpd ends with the script, however the script ends. Without lighttpd, or when none of ports 8765 to "
       "8774 is free, the script starts the app with \\fB\\-\\-video\\-server none\\fR and the videos do not play.\n"
       ".PP\n"
       "A server on this computer (a loopback name or address, or one of the computer's own) is used only while "
       "every socket listening there belongs to the user running the app: any other account could listen on a "
       "free port and serve its own files. Otherwise the app says so on standard error and the video does not "
       "play. Addresses elsewhere are used as given.\n";
  m += ".SH ENVIRONMENT\n"
       ".TP\n.B PEBBLE_VIDEO_SERVER\nthe video server's base address when \\fB\\-\\-video\\-server\\fR is not "
       "given\n"
       ".TP\n.B XDG_DATA_HOME\nthe settings file lives in \\fI$XDG_DATA_HOME/pebblelite\\fR "
       "(else \\fI~/.local/share/pebblelite\\fR)\n"
       ".TP\n\\fBXDG_RUNTIME_DIR\\fR, \\fBTMPDIR\\fR\nrecordings are kept in \\fI$XDG_RUNTIME_DIR/pebblelite\\fR, else "
       "\\fI$TMPDIR/pebblelite\\-<uid>\\fR, else \\fI/tmp/pebblelite\\-<uid>\\fR\n";
  m += ".SH FILES\n"
       ".TP\n.I ~/.local/share/pebblelite/pebblelite.json\nmusic on or muted, the bookmark, the last colouring "
       "picture and puzzle\n"
       ".TP\n.I ~/Pictures/pebblelite\nsaved colouring and photo booth pictures (the pictures folder of "
       "\\fI~/.config/user\\-dirs.dirs\\fR when set)\n";
  m += ".SH EXIT STATUS\n";
  // The meaning starts a line of its own, so it needs roff() to guard a leading dot or quote.
  for (const app::ExitStatusDoc& d : app::exitStatusDocs())
    m += ".TP\n.B " + std::to_string(static_cast<int>(d.status)) + "\n" + roff(d.meaning) + "\n";
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pebble_manpage OUT_FILE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << manual();
  // Closed before the test because buffered text may be written only now, and a full disk would
  // show no sooner. A file that never opened is caught by the same test, as the stream stays
  // failed.
  out.close();
  if (!out) {
    std::cerr << "pebble_manpage: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
