/*
 * Tries library names in order with dlopen and reports the dynamic loader's error when none loads.
 */
#include "platform/system/shared_library.h"

namespace plat {

void* openLibrary(std::initializer_list<const char*> names, std::string& why) {
  for (const char* name : names)
    if (void* lib = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return lib;
  const char* error = dlerror();
  why = error ? error : "not found";
  return nullptr;
}

}  // namespace plat
