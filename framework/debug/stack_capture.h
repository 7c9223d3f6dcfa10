// The program counters of a thread's stack from a signal's machine context.
#ifndef DEVEDU_FRAMEWORK_DEBUG_STACK_CAPTURE_H_
#define DEVEDU_FRAMEWORK_DEBUG_STACK_CAPTURE_H_

#include "devedu/types.h"

namespace devedu::framework {

// Writes up to `capacity` program counters into `frames`, innermost first:
// the interrupted instruction, then each caller's return address, and
// returns how many. `machine` is the ucontext_t a signal handler received.
// Async-signal-safe: allocates nothing and takes no lock of its own.
int CaptureStack(void* machine, ULONG_PTR* frames, int capacity);

// Does the unwinder's one-time set-up (it keeps a pipe open to validate
// addresses) outside any signal handler, so a capture inside one only reads.
void PrepareStackCapture();

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_STACK_CAPTURE_H_
