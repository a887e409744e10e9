// Any bytes as an --events script: the parser either yields commands or names a line, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/event_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const plat::Result<std::vector<plat::ScriptCommand>> parsed = plat::parseEventScript(text, "fuzz.txt");
  // A refusal names a line of the file: "fuzz.txt:N: ..." with N from 1.
  if (!parsed && (parsed.reason().rfind("fuzz.txt:", 0) != 0 || parsed.reason().size() < 10 ||
                  parsed.reason()[9] < '1' || parsed.reason()[9] > '9'))
    __builtin_trap();
  return 0;
}
