#pragma once

namespace kz {

// Ctrl+C for a command that runs until the user stops it: from this call
// on, SIGINT no longer ends the process but calls `onInterrupt`. It runs in
// the signal handler, so it may only do what a handler may (set a lock-free
// atomic flag, call async-signal-safe functions). A system call under way
// resumes afterwards (SA_RESTART): a card write in progress completes.
void CatchInterrupt(void (*onInterrupt)());

}  // namespace kz
