/*
 * Signal handler and threads meet here in three flags and a pipe: takeInterrupt sets pending and
 * writes a byte that wakes a poll; beginning or ending work clears both.
 */
#include "platform/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace {

// Lock-free atomics: set by the signal handler, read by the trials' threads too.
std::atomic<bool> allowed{false};
std::atomic<bool> working{false};
std::atomic<bool> pending{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int wakePipe[2] = {-1, -1};

void drainWakePipe() {
  char bytes[16];
  while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void allowInterrupts(bool allow) {
  // Without a pipe allowed stays false, so takeInterrupt never writes to descriptor -1.
  if (allow && wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  allowed = allow;
}

void beginInterruptibleWork() {
  pending = false;
  drainWakePipe();
  // Set last, or an interrupt taken during the clearing would be lost.
  working = true;
}

void endInterruptibleWork() {
  working = false;
  pending = false;
  drainWakePipe();
}

bool interruptRequested() { return pending.load(std::memory_order_relaxed); }

void throwIfInterrupted() {
  if (pending) throw Interrupted{};
}

int interruptDescriptor() { return wakePipe[0]; }

bool takeInterrupt() {
  if (!allowed || !working || pending) return false;
  pending = true;
  const char byte = 'i';
  // The pipe is non-blocking, so this write cannot stall the handler.
  const ssize_t ignored = write(wakePipe[1], &byte, 1);
  (void)ignored;
  return true;
}
