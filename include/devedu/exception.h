// The framework's exception model: the exception classes thrown and caught
// by pointer (CException and its family), and structured exceptions - the
// hardware faults (access violations, divide by zero, illegal instructions,
// aborts) that a guarded block or the process-wide unhandled-exception filter
// sees as an exception code and the faulting thread's context.
#ifndef DEVEDU_EXCEPTION_H_
#define DEVEDU_EXCEPTION_H_

#include "devedu/export.h"
#include "devedu/types.h"

// The common base of the framework's classes.
class DEVEDU_API CObject {
 public:
  virtual ~CObject();

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Exceptions are thrown by pointer (throw new ...; catch (CException* e))
// and released by the catcher with Delete(), which frees the object only
// when it was created with the auto-delete flag set. A thrown pointer can
// be caught as any of its base classes' pointers and as void*.
class DEVEDU_API CException : public CObject {
 public:
  explicit CException(BOOL auto_delete = TRUE) : m_bAutoDelete(auto_delete) {}
  ~CException() override;

  // Writes the exception's message into `buffer` of `max_error` bytes
  // (always zero-terminated) and, when `help_context` is given, its help
  // context. False when there is no message. The writable form calls the
  // read-only one, so a class overrides the read-only form only.
  virtual BOOL GetErrorMessage(char* buffer, UINT max_error, UINT* help_context = nullptr);
  virtual BOOL GetErrorMessage(char* buffer, UINT max_error, UINT* help_context = nullptr) const;

  // Shows the message in the host's message box (or "No error message is
  // available." when there is none) and returns the box's answer.
  virtual int ReportError();

  // Releases an exception created with the auto-delete flag; does nothing
  // for one that lives elsewhere (a static or a local object).
  void Delete();

 protected:
  BOOL m_bAutoDelete;
};

// An exception whose message would come from the module's resources. There
// are no string resources on this platform, so it has no message of its own.
class DEVEDU_API CSimpleException : public CException {
 public:
  explicit CSimpleException(BOOL auto_delete = TRUE)
      : CException(auto_delete), m_bInitialized(FALSE), m_bLoaded(FALSE), m_nResourceID(0) {}
  ~CSimpleException() override;

 protected:
  BOOL m_bInitialized;
  BOOL m_bLoaded;
  UINT m_nResourceID;
};

// An exception that stands for something the user is told about.
class DEVEDU_API CUserException : public CSimpleException {
 public:
  explicit CUserException(BOOL auto_delete = TRUE) : CSimpleException(auto_delete) {}
  ~CUserException() override;
};

// An argument lies outside what the operation accepts (CMonitors::GetMonitor
// with an index out of range). Thrown by pointer, released with Delete().
class DEVEDU_API CInvalidArgException : public CSimpleException {
 public:
  CInvalidArgException() = default;
  ~CInvalidArgException() override;
};

[[noreturn]] DEVEDU_API void AfxThrowInvalidArgException();

// An allocation failed. There is one process-wide object of this class; it
// is thrown without the auto-delete flag because nothing can be allocated.
class DEVEDU_API CMemoryException : public CSimpleException {
 public:
  CMemoryException() : CSimpleException(FALSE) {}
  ~CMemoryException() override;

  using CException::GetErrorMessage;
  // "Out of memory.".
  BOOL GetErrorMessage(char* buffer, UINT max_error, UINT* help_context = nullptr) const override;
};

// Throws a pointer to the process-wide CMemoryException.
[[noreturn]] DEVEDU_API void AfxThrowMemoryException();

// ---- Structured exceptions ----------------------------------------------

#if defined(_WIN32)
// On Windows a fault is the system's structured exception: the filter gets
// the system's EXCEPTION_POINTERS (excpt.h, winnt.h) and answers with
// EXCEPTION_EXECUTE_HANDLER.
#else
// What a filter answers. Filters here always lead to the handler: a guarded
// block then returns its failure result, and the process-wide filter ends
// the process.
constexpr DWORD EXCEPTION_EXECUTE_HANDLER = 1;

// The fault: its code (first field, as the trace functions read it) and the
// address of the faulting instruction.
struct EXCEPTION_RECORD {
  DWORD ExceptionCode;
  void* ExceptionAddress;
};

// The faulting thread's state: the signal's machine context (the
// ucontext_t the signal handler received, copied, kept as bytes so this
// header needs no system header), and the program counters of the faulting
// thread's stack, innermost first, as they were captured while the stack
// still existed (Frames[0] is the faulting instruction, each later one a
// return address).
constexpr int kContextFrameCapacity = 16;
#if defined(__x86_64__) || defined(__i386__)
constexpr int kMachineContextSize = 1024;
#else
constexpr int kMachineContextSize = 8192;
#endif
struct CONTEXT {
  alignas(16) unsigned char Machine[kMachineContextSize];
  DWORD FrameCount;
  ULONG_PTR Frames[kContextFrameCapacity];
};

struct EXCEPTION_POINTERS {
  EXCEPTION_RECORD* ExceptionRecord;
  CONTEXT* ContextRecord;
};
#endif  // _WIN32

namespace devedu {

// A filter sees the fault while the process is still in it.
using ExceptionFilter = DWORD (*)(EXCEPTION_POINTERS* pointers);

// Runs `body(argument)` under a guard: a fault of the body on this thread
// while it runs (SIGSEGV, SIGBUS, SIGFPE, SIGILL raised by the processor,
// or SIGTRAP and the like the thread raised itself) jumps back here,
// `filter` (when given) runs with the fault's code and context on this
// thread's own stack, and the result is false; true when the body returned.
// Guards nest: the innermost active one takes the fault. The jump skips the
// destructors of everything the body created, so guarded code must not own
// resources.
// Not taken by a guard, and handled as if no guard were active: abort()
// (SIGABRT; the runtime declared the process broken, so the block never
// resumes) and any signal another process sent (kill -SEGV, a watchdog).
// Each guard re-installs the library's handlers of these signals when
// someone replaced them; the replaced handler (a host's or a sanitizer's)
// becomes the one that gets what no guard takes while no unhandled filter
// is set: it is called on the library's signal stack with the signal
// number, and with the original siginfo_t and ucontext_t when it was
// installed with SA_SIGINFO. A handler installed with SIG_DFL ends the
// process by the signal.
// On Windows a guard takes every structured exception of the body's thread
// whose code is a warning or an error (the processor's faults, breakpoints,
// RaiseException), but not C++ exceptions, which go to their catch; the
// filter runs while the system dispatches the exception, on the faulting
// stack (for a stack overflow, on a thread of its own while the faulting
// one waits), so it can walk that stack. A guard re-arms the stack's guard
// page after an overflow.
DEVEDU_API bool RunGuardedCall(void (*body)(void* argument), void* argument,
                               ExceptionFilter filter);

// The same for any callable: RunGuarded([&] { ... }, filter).
template <typename Body>
bool RunGuarded(Body&& body, ExceptionFilter filter) {
  auto call = [&body] { body(); };
  return RunGuardedCall([](void* argument) { (*static_cast<decltype(call)*>(argument))(); }, &call,
                        filter);
}

// Installs the process-wide filter for faults outside any guard (and for
// aborts and signals sent by other processes) and returns the previous one
// (null: none). The filter runs on the faulting thread in the signal
// handler, as the last act of the process, which then ends by the signal;
// the handler that was there before the library's does not run then. Without
// a filter such faults go to that handler. The filter runs while locks the
// fault may have left held (the allocator's after heap corruption) stay
// held: TQ_UT_ShowExceptionMessageFromUnhandledException writes its report
// without taking any; a filter of the host's own must do the same.
// A stack overflow is reported (as EXCEPTION_STACK_OVERFLOW) on threads
// that have a signal stack from the library: those that ran a guard, set
// the filter, or called any TQ_UT_ function. A thread that never did has
// none; when its stack runs out the system cannot run any handler and the
// process ends by SIGSEGV without a report.
// On Windows the filter is called by the system's unhandled-exception
// filter, and the process then ends with the exception code as its exit
// code; with no filter set the system's default handling applies.
DEVEDU_API ExceptionFilter SetUnhandledExceptionFilter(ExceptionFilter filter);

}  // namespace devedu

#endif  // DEVEDU_EXCEPTION_H_
