// Any bytes as the settings file: the loader yields defaults or a record in range, never crashes,
// and whatever it yields survives being written and read back.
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
  const std::string written = plat::encodeJson(plat::Json{{"Appdb", app::AppRecordJson::of(*record)}});
  const auto again = plat::decodeJson(written);
  if (!again || !app::recordFromSettings(*again)) __builtin_trap();
  return 0;
}
