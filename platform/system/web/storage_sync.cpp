#include "platform/system/storage_sync.h"

#include <emscripten.h>

namespace plat {

// IndexedDB takes every changed file of the mounted folders in one transaction, so a storage
// that is full or refused keeps the earlier files whole. The page listens for the outcome.
void persistFolder(const std::string&) {
  EM_ASM({
    if (Module.keepsNothing) return;
    FS.syncfs(false, function(error) {
      if (error) console.warn('pebblelite: the settings could not be stored in this browser: ' + error);
      if (typeof dispatchEvent === 'function') dispatchEvent(new CustomEvent('pebble-stored', {detail: {ok: !error}}));
    });
  });
}

}  // namespace plat
