// What a path names, read the way the file tests read attributes, with the
// transient failures they retry on and a seam that injects such failures.
#ifndef DEVEDU_FRAMEWORK_FILE_ATTRIBUTES_H_
#define DEVEDU_FRAMEWORK_FILE_ATTRIBUTES_H_

#include <string>

#include "framework/system_info.h"

namespace devedu::framework {

// KindOfPath, except that failures injected on this thread by
// ScopedPathQueryFaults come first. Sets the last error.
PathKind QueryPathKind(const std::string& path);

// True for the errors after which reading the same path again may succeed.
// Windows reports a transactional conflict on the name (6800) for this; its
// nearest Linux conditions are EAGAIN (resource temporarily unavailable) and
// EINTR (the query was interrupted, as on network and user-space file
// systems).
bool IsTransientPathError(int error);

// While alive, the next `count` calls of QueryPathKind on this thread fail
// with `error` (a negative count: every call). For tests.
class ScopedPathQueryFaults {
 public:
  ScopedPathQueryFaults(int error, int count);
  ~ScopedPathQueryFaults();
  ScopedPathQueryFaults(const ScopedPathQueryFaults&) = delete;
  ScopedPathQueryFaults& operator=(const ScopedPathQueryFaults&) = delete;

  // Failures not yet handed out.
  int remaining() const;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILE_ATTRIBUTES_H_
