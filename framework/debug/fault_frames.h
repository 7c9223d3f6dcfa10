// The program counters of the faulting thread's stack, as a filter sees the
// fault.
#ifndef DEVEDU_FRAMEWORK_DEBUG_FAULT_FRAMES_H_
#define DEVEDU_FRAMEWORK_DEBUG_FAULT_FRAMES_H_

#include <cstddef>

#include "devedu/exception.h"
#include "devedu/types.h"

namespace devedu::framework {

constexpr size_t kMaxFaultFrames = 16;

// Writes up to `capacity` program counters into `frames`, innermost first:
// the faulting instruction, then each caller's return address; returns how
// many. On POSIX systems they were captured with the fault (the context's
// Frames); on Windows the stack is walked from the context, which works
// while the faulting stack still exists, as it does while a filter runs.
size_t FaultFrames(const CONTEXT& context, ULONG_PTR* frames, size_t capacity);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_FAULT_FRAMES_H_
