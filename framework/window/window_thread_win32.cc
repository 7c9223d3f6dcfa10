/*
 * Windows versions of the thread and process id queries; a thread counts as this process's only if
 * it opens for limited query and reports this process's id.
 */
#include <windows.h>

#include "framework/window/window_thread.h"

namespace devedu::framework {

DWORD CurrentThreadId() { return ::GetCurrentThreadId(); }

DWORD CurrentProcessId() { return ::GetCurrentProcessId(); }

bool IsThreadOfThisProcess(DWORD thread_id) {
  if (thread_id == 0) return false;
  HANDLE thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread_id);
  if (thread == nullptr) return false;
  const bool ours = ::GetProcessIdOfThread(thread) == ::GetCurrentProcessId();
  ::CloseHandle(thread);
  return ours;
}

}  // namespace devedu::framework
