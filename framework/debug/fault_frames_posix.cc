/*
 * Copies the program counters captured with the fault, taking the smallest of the context's count,
 * its array size and the caller's capacity.
 */
#include <algorithm>

#include "framework/debug/fault_frames.h"

namespace devedu::framework {

size_t FaultFrames(const CONTEXT& context, ULONG_PTR* frames, size_t capacity) {
  size_t count = std::min<size_t>({context.FrameCount, kContextFrameCapacity, capacity});
  std::copy(context.Frames, context.Frames + count, frames);
  return count;
}

}  // namespace devedu::framework
