/* Preloaded into the app to stand for a filesystem without hard links (FAT, exFAT, SMB):
   link() and linkat() fail with EPERM. With PEBBLE_SHIM_NO_RENAME_FLAGS set, renameat2() also
   refuses its flags with EINVAL, as older kernels and some network filesystems do. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

int link(const char* from, const char* to) {
  (void)from;
  (void)to;
  errno = EPERM;
  return -1;
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  (void)fromDir;
  (void)from;
  (void)toDir;
  (void)to;
  (void)flags;
  errno = EPERM;
  return -1;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  if (flags != 0 && getenv("PEBBLE_SHIM_NO_RENAME_FLAGS")) {
    errno = EINVAL;
    return -1;
  }
  return (int)syscall(SYS_renameat2, fromDir, from, toDir, to, flags);
}
