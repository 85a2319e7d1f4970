// A rename that the file system refuses, loaded with LD_PRELOAD: every
// rename() of the program fails with EXDEV, as when the two names lie on
// different file systems (a name that leads across a mount point).
#include <cerrno>

extern "C" int rename(const char*, const char*) {
  errno = EXDEV;
  return -1;
}
