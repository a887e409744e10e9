#pragma once
// What one run of the app shares, built by start-up before the first screen and never replaced:
// the runtime it runs on, the service table GTable, the app record Appdb, pageStash and the
// background tune. Screens reach it through Screen; start-up code is handed it.

#include <map>
#include <string>

#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "platform/runtime/runtime.h"
#include "platform/time/animator.h"

namespace app {

struct Shell {
  // Start-up steps 3 to 5: GTable with the runtime's tween service, an empty pageStash and the
  // default Appdb; the tune not loaded yet.
  explicit Shell(plat::Runtime& rt) : runtime(rt), music(rt.audio(), Appdb) { GTable.tween = &rt.animator(); }
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  plat::Runtime& runtime;
  GlobalTable GTable;
  AppRecord Appdb;  // takes the record the settings file holds at the start event
  // Word-highlight tween ids of the read-along engine, keyed by word ("a12").
  std::map<std::string, plat::TweenId> pageStash;
  Music music;
};

}  // namespace app
