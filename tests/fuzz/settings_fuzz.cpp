// Any bytes as the settings file: the loader yields defaults or a record in range, never crashes,
// and what a save would write of it the loader takes back as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/shell/app_record_json.h"
#include "app/shell/settings.h"
#include "platform/system/json_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto decoded = plat::decodeJson(text);
  if (!decoded) return 0;
  const auto record = app::recordFromSettings(*decoded);
  if (!record) return 0;
  const app::SettingsContent content = app::settingsContentFor(*record);
  const std::string written = plat::encodeJson(content.file);
  if (written.size() > plat::JsonStore::kMaxBytes) __builtin_trap();
  const auto again = plat::decodeJson(written);
  if (!again) __builtin_trap();
  const auto back = app::recordFromSettings(*again);
  if (!back || (!content.othersLeftOut && app::AppRecordJson::of(*back) != app::AppRecordJson::of(*record))) __builtin_trap();
  return 0;
}
