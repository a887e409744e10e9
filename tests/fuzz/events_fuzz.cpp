// Any bytes as an --events script: the parser either yields commands or names a line, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/event_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const plat::ParsedScript parsed = plat::parseEventScript(text, "fuzz.txt");
  if (parsed.error && parsed.error->line < 1) __builtin_trap();
  return 0;
}
