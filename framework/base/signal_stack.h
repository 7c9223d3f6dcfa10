// A stack of its own for signal handlers, one per thread, so that a fault
// caused by the thread's stack itself (an overflow) can still be handled.
#ifndef DEVEDU_FRAMEWORK_DEBUG_SIGNAL_STACK_H_
#define DEVEDU_FRAMEWORK_DEBUG_SIGNAL_STACK_H_

namespace devedu::framework {

// Gives the calling thread its signal stack unless it has one from here
// already. The stack is released when the thread ends, and the stack the
// thread had before (a sanitizer's) is put back. False when no memory could
// be had; handlers then run on the thread's own stack.
bool EnsureSignalStack();

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_SIGNAL_STACK_H_
