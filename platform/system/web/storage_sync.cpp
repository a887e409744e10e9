#include "platform/system/storage_sync.h"

#include <emscripten.h>

namespace plat {

// The page's storage.js keeps the folder in IndexedDB, each file whole and all in one transaction.
// Without a page (the unit tests under node) nothing outlives the run.
void persistFolder(const std::string& folder) {
  EM_ASM({
    if (typeof pebbleStorage === 'object') pebbleStorage.store(UTF8ToString($0));
  }, folder.c_str());
}

}  // namespace plat
