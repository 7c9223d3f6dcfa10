#include "framework/base/signal_stack.h"

namespace devedu::framework {

// Structured exceptions are dispatched on the faulting thread's stack, and
// the system keeps a guard region for a stack overflow's handler, so there
// is no separate stack to set up.
bool EnsureSignalStack() { return true; }

}  // namespace devedu::framework
