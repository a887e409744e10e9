#pragma once
// The service table GTable and the app record Appdb (saved in the settings file): the run's one
// of each is held by its Shell (shell.h), with pageStash.

#include <functional>
#include <memory>
#include <string>

#include "platform/time/animator.h"

namespace app {

struct GlobalTable {
  std::string imgDir = "content/image/";
  double lineWidth = 12.5;  // painting width, set by the colouring slider, never saved
  plat::Animator* tween = nullptr;  // the shared tween service, set at start
  std::function<bool()> retriveData;  // reads the settings file, then starts the tune and opens the menu
  std::function<bool()> saveData;     // writes the settings file
  bool followMyVoice = false;         // --follow-my-voice: for this run only, never saved
};

// The saved record. Kept as an ordered JSON object so members the app does not know
// survive a load and a save unchanged; the accessors read and write the known ones.
class AppRecord {
 public:
  AppRecord();  // the defaults: every member 1
  AppRecord(const AppRecord& other);
  AppRecord& operator=(const AppRecord& other);
  // Takes other's members without copying them (a record read from a big file is big); other is
  // left holding this one's.
  AppRecord& operator=(AppRecord&& other) noexcept;
  ~AppRecord();

  double volume() const;  // 1 heard, 0 muted; an edited file may hold a value in between
  void setVolume(double v);
  int bookMark() const;  // 1..the page count
  void setBookMark(int page);
  int colorlevel() const;  // 1..the colouring pictures' count
  void setColorlevel(int level);
  int puzzlelevel() const;  // 1..the puzzles' count
  void setPuzzlelevel(int level);
  // "followMyVoice": true in the file; never written by the app.
  bool followMyVoice() const;

 private:
  // The members as the settings file holds them, seen only where the file is read and written
  // (app_record_json.h), so the rest of the app never includes a JSON library.
  struct Members;
  friend struct AppRecordJson;
  double number(const char* key, double fallback) const;
  void set(const char* key, double v);
  std::unique_ptr<Members> members_;
};

}  // namespace app
