#pragma once
// Where a system keeps written files only in memory until told to store them (a browser keeps
// the app's folders in IndexedDB), making what was written outlive the page.

#include <string>

namespace plat {

// Stores what was written under folder; nothing to do where a flushed rename is already lasting.
void persistFolder(const std::string& folder);

}  // namespace plat
