#pragma once
// The settings file "pebblelite.json" in the documents folder: {"Appdb": {...the record...}}.
// Read once at the start event; written on suspend, exit and bookmark changes. Writes go
// through a temporary file renamed over the old one, so a failed or interrupted save leaves
// the previous file whole.

#include <optional>
#include <string>

#include "app/shell/globals.h"
#include "platform/system/json_store.h"

namespace app {

inline constexpr const char* kSettingsFile = "pebblelite.json";

// The record held by a decoded settings file, or nothing when it has no "Appdb" object.
// Each known member that is missing, not a number or out of range takes its default (1) alone:
// "volume" keeps any number from 0 to 1 (an edited file may hold 0.5; the toggle then does
// nothing), "bookMark" a whole 1..the page count, "colorlevel" a whole 1..the picture count,
// "puzzlelevel" a whole 1..the puzzle count (the counts of content-src/ and its manifest).
// Every other member stays as it stands, in its place.
std::optional<AppRecord> recordFromSettings(const plat::Json& file);
// The record of the folder's settings file; nothing when it is missing, unreadable, not valid
// JSON, too large, nested too deep, or holds no "Appdb" object.
std::optional<AppRecord> readSettings(const std::string& folder);
// What a save writes: {"Appdb": record}; or, when that text would be over the size the loader
// takes, only the members the app itself reads, so that no save writes a file the next start
// refuses (the others are lost then, not the mute and the bookmark).
struct SettingsContent {
  plat::Json file;
  bool othersLeftOut = false;
};
SettingsContent settingsContentFor(const AppRecord& record);
// Writes settingsContentFor(record); false when it could not (the previous file is untouched then).
bool writeSettings(const std::string& folder, const AppRecord& record);

// The settings file of one documents folder for one run: what the start found decides what the
// saves may do, so that nothing the family had is lost to a save.
// - a file that was there but not good JSON (or over the size or depth limit) is kept as
//   "pebblelite.json.bad" (replacing an older one) before the first save writes the new file;
// - a file that could not be read (permission, a FIFO or folder in its place) is never
//   overwritten: saving is off for the run;
// - a read-only file is not replaced, and nothing is saved into a folder we may not write into;
// - a save that fails all the same (a full disk) leaves the previous file whole;
// each with one line on stderr that gives the reason. Temporary files of writers that died
// mid-save are swept at start.
// A settings file that is a link is read and written through to its target, in the target's folder.
class SettingsFile {
 public:
  explicit SettingsFile(std::string folder);
  // Reads the file (once per run); the record when it held one.
  std::optional<AppRecord> read();
  // Writes {"Appdb": record} when allowed; false when nothing was written.
  bool write(const AppRecord& record);
  bool savingOff() const { return savingOff_; }

 private:
  void say(const std::string& line);
  // The file saves replace: the settings file, or the target of the link in its place.
  std::string target() const;
  std::string folder_;
  std::optional<std::string> invalid_;  // why the file found at the start held no table, until it is kept aside
  bool savingOff_ = false;
  bool toldReadOnly_ = false;
  bool toldLeftOut_ = false;
  bool toldNotSaved_ = false;
};

}  // namespace app
