/*
 * Leaves the taken-name check to the kernel through Linux's renameat2, with one descriptor serving
 * both names.
 */
#include "platform/system/rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace plat {

Result<> renameNoReplace(int dir, const char* from, const char* to) {
  if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) return {};
  return systemFailure(errno);
}

}  // namespace plat
