// Structured-exception guards on a vectored exception handler, and the
// process-wide filter on the system's unhandled-exception filter.
//
// The handler sees an exception of a guarded block first, before any frame
// handler, while the faulting stack still exists: it runs the guard's
// filter there, as the system runs an exception filter, so the filter can
// walk that stack; then it jumps back to the guard.
#include <windows.h>

#include <malloc.h>

#include <atomic>

#include "devedu/exception.h"
#include "framework/debug/exception_code.h"
#include "framework/debug/unhandled_fault.h"

namespace devedu {
namespace {

// The exception code of C++ exceptions thrown by code of the system's
// compiler; those of this library's compiler have an informational code.
constexpr DWORD kForeignCxxException = 0xE06D7363;

// One active guard: where to jump back to. Lives in the frame of
// RunGuardedCall, which the jump returns to. The jump restores the guard's
// registers and nothing else: the C run-time's longjmp would unwind the
// frames in between first, which needs stack an overflow has used up.
struct Guard {
  void* jump[5];
  Guard* outer;
  void (*body)(void*);
  void* argument;
  ExceptionFilter filter;
  DWORD code;
};

// The innermost guard of each thread, in a native thread-local slot: the
// handler reads it on any thread, and a slot read allocates nothing.
DWORD GuardSlot() {
  static const DWORD slot = TlsAlloc();
  return slot;
}

Guard* InnermostGuard() { return static_cast<Guard*>(TlsGetValue(GuardSlot())); }

void SetInnermostGuard(Guard* guard) { TlsSetValue(GuardSlot(), guard); }

std::atomic<ExceptionFilter> unhandled_filter{nullptr};

// A guard takes the processor's faults and the exceptions code raises as
// warnings or errors (a breakpoint, RaiseException); not the informational
// notices that continue by design (debugger output, thread names, this
// compiler's C++ exceptions on their way to a catch), nor C++ exceptions of
// the system's compiler, which unwind by their own rules.
bool IsFaultOfTheGuardedCode(const EXCEPTION_RECORD& record) {
  const DWORD severity = record.ExceptionCode >> 30;
  return severity >= 2 && record.ExceptionCode != kForeignCxxException;
}

// After a stack overflow the stack's guard page is gone; a filter needs
// more stack than is left, so it runs on a thread of its own while the
// faulting thread waits, and the stack it walks is still there.
struct FilterCall {
  ExceptionFilter filter;
  EXCEPTION_POINTERS* pointers;
};

DWORD WINAPI RunFilterCall(void* argument) {
  auto* call = static_cast<FilterCall*>(argument);
  call->filter(call->pointers);
  return 0;
}

void RunFilter(ExceptionFilter filter, EXCEPTION_POINTERS* pointers) {
  if (pointers->ExceptionRecord->ExceptionCode != framework::kExceptionStackOverflow) {
    filter(pointers);
    return;
  }
  FilterCall call{filter, pointers};
  HANDLE thread = CreateThread(nullptr, 0, RunFilterCall, &call, 0, nullptr);
  if (!thread) return;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* pointers) {
  const DWORD last_error = GetLastError();
  Guard* guard = InnermostGuard();
  if (!guard || !IsFaultOfTheGuardedCode(*pointers->ExceptionRecord)) {
    SetLastError(last_error);
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // The guard is spent: a fault in its filter goes to the guard around it.
  SetInnermostGuard(guard->outer);
  guard->code = pointers->ExceptionRecord->ExceptionCode;
  if (guard->filter) RunFilter(guard->filter, pointers);
  __builtin_longjmp(guard->jump, 1);
}

void EnsureHandler() {
  static const bool installed = AddVectoredExceptionHandler(1, OnException) != nullptr;
  (void)installed;
}

// The system calls this with the system's calling convention; the library's
// filters use the compiler's.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  ExceptionFilter filter = unhandled_filter.load();
  if (!filter) return EXCEPTION_CONTINUE_SEARCH;
  RunFilter(filter, pointers);
  return EXCEPTION_EXECUTE_HANDLER;
}

// Restores the guard chain when the body leaves by a C++ exception.
class GuardScope {
 public:
  explicit GuardScope(Guard* guard) : outer_(guard->outer) {}
  ~GuardScope() { SetInnermostGuard(outer_); }
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;

 private:
  Guard* outer_;
};

}  // namespace

namespace framework {
// A filter on Windows runs while the system dispatches the exception, as
// any filter does; it may allocate.
bool IsReportingUnhandledFault() { return false; }
}  // namespace framework

bool RunGuardedCall(void (*body)(void* argument), void* argument, ExceptionFilter filter) {
  EnsureHandler();
  // Everything used after the jump lives in `guard`, in memory, so the jump
  // cannot leave a stale register copy behind.
  Guard guard;
  guard.outer = InnermostGuard();
  guard.body = body;
  guard.argument = argument;
  guard.filter = filter;
  guard.code = 0;
  GuardScope scope(&guard);
  if (__builtin_setjmp(guard.jump) == 0) {
    SetInnermostGuard(&guard);
    guard.body(guard.argument);
    return true;
  }
  // The overflow used up the guard page; put it back for the next one.
  if (guard.code == framework::kExceptionStackOverflow) _resetstkoflw();
  return false;
}

ExceptionFilter SetUnhandledExceptionFilter(ExceptionFilter filter) {
  // The system's filter is set once; the library's filter is read from it
  // each time.
  static const bool installed = (::SetUnhandledExceptionFilter(OnUnhandledException), true);
  (void)installed;
  return unhandled_filter.exchange(filter);
}

}  // namespace devedu
