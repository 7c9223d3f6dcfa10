#include "framework/window/window_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace devedu::framework {

DWORD CurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

DWORD CurrentProcessId() { return static_cast<DWORD>(getpid()); }

}  // namespace devedu::framework
