/*
 * Injects path-query failures per thread ahead of the real lookup; a scoped object arms and
 * disarms them.
 */
#include "framework/file_attributes.h"

#include <cerrno>

#include "framework/last_error.h"

namespace devedu::framework {
namespace {

struct InjectedFaults {
  int error = 0;
  int remaining = 0;
};

// thread_local, so other threads see no faults and use none up.
thread_local InjectedFaults injected;

}  // namespace

PathKind QueryPathKind(const std::string& path) {
  // A negative count is never decremented, so every call fails while the scope lives.
  if (injected.remaining != 0) {
    if (injected.remaining > 0) --injected.remaining;
    SetLastError(injected.error);
    return PathKind::kMissing;
  }
  return KindOfPath(path);
}

bool IsTransientPathError(int error) { return error == EAGAIN || error == EINTR; }

ScopedPathQueryFaults::ScopedPathQueryFaults(int error, int count) {
  injected.error = error;
  injected.remaining = count;
}

// Resets to no faults rather than to an earlier scope's setting.
ScopedPathQueryFaults::~ScopedPathQueryFaults() { injected = InjectedFaults{}; }

int ScopedPathQueryFaults::remaining() const { return injected.remaining; }

}  // namespace devedu::framework
