#pragma once
// The saved record as the settings file reads and writes it: its members as ordered JSON, so
// members the app does not know survive a load and a save unchanged.

#include "app/shell/globals.h"
#include "platform/system/json_store.h"

namespace app {

struct AppRecord::Members {
  plat::Json record;
};

struct AppRecordJson {
  // A record of these members taken as they stand (see settings.h for the checks); anything but
  // an object gives an empty record.
  static AppRecord from(plat::Json record);
  static const plat::Json& of(const AppRecord& r) { return r.members_->record; }
};

}  // namespace app
