/*
 * Tries the names in order and stops at the first that loads.
 */
#include "platform/system/shared_library.h"

#include <cerrno>

namespace plat {

Result<void*> openLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (void* lib = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return lib;
  // dlerror tells of the latest failed attempt only.
  const char* error = dlerror();
  return Failure{error ? error : "not found", ENOENT};
}

}  // namespace plat
