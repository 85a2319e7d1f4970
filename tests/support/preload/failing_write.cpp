// A full disk for one program, loaded with LD_PRELOAD: once the regular files
// it writes (standard output and error aside) have taken KESTRON_WRITE_BUDGET
// bytes, every further write() and writev() to such a file fails with ENOSPC,
// a write that crosses the budget being cut short at it, as a file system that
// runs full does.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

long long budget = -1;  // bytes left; -1: not read yet

bool limited(int fd) {
  struct stat status;
  if (fd <= STDERR_FILENO || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (budget < 0) {
    const char* text = getenv("KESTRON_WRITE_BUDGET");
    budget = text != nullptr ? std::atoll(text) : 0;
  }
  return true;
}

// How much of count bytes may still be written; 0 sets errno to ENOSPC.
size_t allowance(size_t count) {
  if (budget <= 0) {
    errno = ENOSPC;
    return 0;
  }
  return static_cast<long long>(count) < budget ? count : static_cast<size_t>(budget);
}

template <typename Function>
Function* next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t count) {
  static auto* real = next<ssize_t(int, const void*, size_t)>("write");
  if (count == 0 || !limited(fd)) return real(fd, data, count);
  const size_t allowed = allowance(count);
  if (allowed == 0) return -1;
  const ssize_t written = real(fd, data, allowed);
  if (written > 0) budget -= written;
  return written;
}

ssize_t writev(int fd, const iovec* parts, int count) {
  static auto* real = next<ssize_t(int, const iovec*, int)>("writev");
  if (count <= 0 || !limited(fd)) return real(fd, parts, count);
  // The parts one after another through write(), each within the budget.
  ssize_t total = 0;
  for (int i = 0; i < count; ++i) {
    if (parts[i].iov_len == 0) continue;
    const ssize_t written = write(fd, parts[i].iov_base, parts[i].iov_len);
    if (written < 0) return total > 0 ? total : -1;
    total += written;
    if (static_cast<size_t>(written) < parts[i].iov_len) break;
  }
  return total;
}

}  // extern "C"
