#include "platform/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t allowed = 0;
volatile std::sig_atomic_t working = 0;
volatile std::sig_atomic_t pending = 0;
int wakePipe[2] = {-1, -1};

void drainWakePipe() {
  char bytes[16];
  while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void allowInterrupts(bool allow) {
  if (allow && wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  allowed = allow ? 1 : 0;
}

void beginInterruptibleWork() {
  pending = 0;
  drainWakePipe();
  working = 1;
}

void endInterruptibleWork() {
  working = 0;
  pending = 0;
  drainWakePipe();
}

bool interruptRequested() { return pending != 0; }

void throwIfInterrupted() {
  if (pending) throw Interrupted{};
}

int interruptDescriptor() { return wakePipe[0]; }

bool takeInterrupt() {
  if (!allowed || !working || pending) return false;
  pending = 1;
  const char byte = 'i';
  const ssize_t ignored = write(wakePipe[1], &byte, 1);
  (void)ignored;
  return true;
}
