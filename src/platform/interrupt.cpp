/*
 * Routes SIGINT to one stored function: CatchInterrupt stores the pointer in an atomic, then
 * installs a handler that loads it and calls it when set.
 */
#include "platform/interrupt.h"

#include <signal.h>

#include <atomic>

namespace kz {
namespace {

// Lock-free, so that the handler may read it.
std::atomic<void (*)()> interruptHook{nullptr};

extern "C" void OnInterruptSignal(int) {
  if (void (*hook)() = interruptHook.load()) hook();
}

}  // namespace

void CatchInterrupt(void (*onInterrupt)()) {
  static_assert(std::atomic<void (*)()>::is_always_lock_free);
  // Stored before the handler is installed, so the first signal already finds it.
  interruptHook = onInterrupt;
  struct sigaction action {};
  action.sa_handler = OnInterruptSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace kz
