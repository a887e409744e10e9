#pragma once
// Libraries opened the first time they are needed rather than linked: what the menu never uses
// then costs the start-up nothing.

#include <dlfcn.h>

#include <initializer_list>

#include "platform/system/result.h"

namespace plat {

// The first of `names` that loads, kept loaded; when none does, fails with the loader's reason.
Result<void*> openLibrary(std::initializer_list<const char*> names);

// Looks `name` up in `lib` as a function of `out`'s type; false when the library lacks it (a
// lookup: the caller says which function the library it opened lacks).
template <class F>
bool resolve(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

}  // namespace plat
