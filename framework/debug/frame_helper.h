// Naming the frames of a dying process in another one. A process whose fault
// may have left the allocator's lock held (or its heap broken) cannot read
// debugging information itself; a fresh helper program, started from the
// signal handler, reads it from the files of the modules this process has
// loaded and writes the texts back through a pipe.
#ifndef DEVEDU_FRAMEWORK_DEBUG_FRAME_HELPER_H_
#define DEVEDU_FRAMEWORK_DEBUG_FRAME_HELPER_H_

#include <cstddef>

#include "devedu/types.h"

namespace devedu::framework {

constexpr size_t kMaxHelperFrames = 16;

// Runs the program `helper` as `helper PID FRAME...` (this process's id in
// decimal, each of the first kMaxHelperFrames `frames` in hexadecimal) and
// reads what it writes to its standard output into `out`, at most
// `capacity` bytes, for at most `timeout_ms` milliseconds. Returns the
// number of bytes read, or 0 when the helper could not be started, did not
// end with status 0, or ran out of time (it is then killed). Allocates
// nothing and takes no lock: callable from a signal handler.
size_t RunFrameHelper(const char* helper, const ULONG_PTR* frames, size_t count, char* out,
                      size_t capacity, int timeout_ms);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_FRAME_HELPER_H_
