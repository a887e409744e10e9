#pragma once
// Libraries opened the first time they are needed rather than linked: what the menu never uses
// then costs the start-up nothing.

#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace plat {

// The first of `names` that loads, kept loaded; nullptr when none does, with the loader's reason
// in `why`.
void* openLibrary(std::initializer_list<const char*> names, std::string& why);

// Looks `name` up in `lib` as a function of `out`'s type; false when the library lacks it.
template <class F>
bool resolve(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

}  // namespace plat
