#include "framework/window/window_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace devedu::framework {

DWORD CurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

DWORD CurrentProcessId() { return static_cast<DWORD>(getpid()); }

// Each thread of the process has its entry under /proc/self/task.
bool IsThreadOfThisProcess(DWORD thread_id) {
  std::error_code error;
  return thread_id != 0 &&
         std::filesystem::exists("/proc/self/task/" + std::to_string(thread_id), error);
}

}  // namespace devedu::framework
