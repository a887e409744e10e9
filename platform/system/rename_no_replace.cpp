#include "platform/system/rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace plat {

int renameNoReplace(int dir, const char* from, const char* to) {
  return ::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

}  // namespace plat
