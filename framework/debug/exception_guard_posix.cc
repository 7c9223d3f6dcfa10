// Structured-exception guards and the process-wide unhandled-exception
// filter, built on handlers of the fatal signals.
//
// A fault inside a guard is captured in the handler - the exception code,
// the machine context and the stack's program counters, while that stack
// still exists - and the handler jumps back to the guard, which runs the
// filter on its own stack. Capturing allocates nothing and takes no lock,
// so the handler stays async-signal-safe; all symbol work happens in the
// filter, after the jump.
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>

#include "devedu/exception.h"
#include "framework/base/signal_stack.h"
#include "framework/debug/signal_exception_code.h"
#include "framework/debug/stack_capture.h"
#include "framework/debug/unhandled_fault.h"

namespace devedu {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kFatalSignalCount = static_cast<int>(std::size(kFatalSignals));

// One active guard: where to jump back to and what the fault was. Lives in
// the frame of RunGuardedCall, which the jump returns to.
struct Guard {
  sigjmp_buf jump;
  Guard* outer;
  void (*body)(void*);
  void* argument;
  ExceptionFilter filter;
  EXCEPTION_RECORD record;
  CONTEXT context;
};

thread_local Guard* innermost_guard = nullptr;

// Whoever handled each fatal signal before us, to pass faults outside
// guards on to. Written under arming_mutex when our handler is (re)installed;
// a host that replaced our handler becomes the previous one.
struct sigaction previous_actions[kFatalSignalCount];
std::mutex arming_mutex;

std::atomic<ExceptionFilter> unhandled_filter{nullptr};

// The thread that runs the unhandled filter; the process ends after it.
std::atomic<pthread_t> reporting_thread{};
std::atomic<bool> reporting{false};

int IndexOf(int signal_number) {
  for (int i = 0; i < kFatalSignalCount; ++i) {
    if (kFatalSignals[i] == signal_number) return i;
  }
  return 0;
}

// Copies the fault into `record` and `context`. Async-signal-safe.
void Capture(int signal_number, const siginfo_t* info, void* machine, EXCEPTION_RECORD& record,
             CONTEXT& context) {
  static_assert(sizeof(ucontext_t) <= sizeof(context.Machine));
  static_assert(alignof(ucontext_t) <= alignof(CONTEXT));
  auto* copy = reinterpret_cast<ucontext_t*>(context.Machine);
  std::memcpy(copy, machine, sizeof(ucontext_t));
#if defined(__x86_64__) || defined(__i386__)
  // The floating-point state pointer must point into the copy, not into the
  // signal frame that is about to go away.
  copy->uc_mcontext.fpregs = &copy->__fpregs_mem;
#endif
  int count = framework::CaptureStack(machine, context.Frames, kContextFrameCapacity);
  context.FrameCount = static_cast<DWORD>(count);
  record.ExceptionCode = framework::ExceptionCodeForFault(signal_number, info, machine);
  record.ExceptionAddress = count > 0 ? reinterpret_cast<void*>(context.Frames[0]) : nullptr;
}

// Ends the process by `signal_number` as if nobody had handled it.
[[noreturn]] void DieBy(int signal_number) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal_number);
  // A signal that cannot be delivered by raise (none of ours) still ends us.
  signal(SIGKILL, SIG_DFL);
  raise(SIGKILL);
  for (;;) {
  }
}

// The process-wide filter sees the fault on the faulting thread, then the
// process ends. The fault may have left locks held (the allocator's, after
// heap corruption), so the filter must neither allocate nor lock: see
// IsReportingUnhandledFault. A second fault while the report is written
// ends the process at once if it is in the reporting thread and waits for
// the end otherwise.
[[noreturn]] void ReportAndDie(ExceptionFilter filter, int signal_number, siginfo_t* info,
                               void* machine) {
  if (reporting.exchange(true)) {
    if (pthread_equal(reporting_thread.load(), pthread_self())) DieBy(signal_number);
    for (;;) pause();
  }
  reporting_thread.store(pthread_self());
  static EXCEPTION_RECORD record;
  static CONTEXT context;
  Capture(signal_number, info, machine, record, context);
  EXCEPTION_POINTERS pointers{&record, &context};
  filter(&pointers);
  DieBy(signal_number);
}

// A fault outside every guard without a filter goes where it went before.
void PassOn(int signal_number, siginfo_t* info, void* machine) {
  const struct sigaction& previous = previous_actions[IndexOf(signal_number)];
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal_number, info, machine);
  } else if (previous.sa_handler == SIG_IGN) {
    // An ignored signal that was sent stays ignored; a fault of the
    // processor cannot be ignored and ends the process as it would have.
    if (info->si_code <= 0) return;
    DieBy(signal_number);
  } else if (previous.sa_handler == SIG_DFL) {
    DieBy(signal_number);
  } else {
    previous.sa_handler(signal_number);
  }
}

// A guard takes only a fault of the code it runs: one the processor raised
// on this thread (a positive si_code) or one the thread sent itself (raise,
// a breakpoint). A signal another process sent (kill, a watchdog) is no
// fault of the guarded code, and an abort means the runtime declared the
// process broken: neither may resume the block.
bool IsFaultOfTheGuardedCode(int signal_number, const siginfo_t* info) {
  if (signal_number == SIGABRT) return false;
  if (info->si_code > 0) return true;
  return info->si_code == SI_TKILL && info->si_pid == getpid();
}

void OnFatalSignal(int signal_number, siginfo_t* info, void* machine) {
  Guard* guard = innermost_guard;
  if (guard && IsFaultOfTheGuardedCode(signal_number, info)) {
    // The guard is spent: a fault in its filter goes to the guard around it.
    innermost_guard = guard->outer;
    Capture(signal_number, info, machine, guard->record, guard->context);
    siglongjmp(guard->jump, 1);
  }
  if (ExceptionFilter filter = unhandled_filter.load()) {
    ReportAndDie(filter, signal_number, info, machine);
  }
  PassOn(signal_number, info, machine);
}

bool IsOurs(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == OnFatalSignal;
}

// Installs our handler for `index` unless it is in place; the one it
// replaces becomes the handler faults outside guards are passed on to.
void Arm(int index) {
  struct sigaction current {};
  if (sigaction(kFatalSignals[index], nullptr, &current) == 0 && IsOurs(current)) return;
  std::lock_guard lock(arming_mutex);
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  struct sigaction replaced {};
  if (sigaction(kFatalSignals[index], &action, &replaced) != 0 || IsOurs(replaced)) return;
  previous_actions[index] = replaced;
}

// Our handlers replace the ones present when a guard or filter is set up
// (a sanitizer's among them), which then see the faults we pass on. They
// are checked again at each guard, so a handler a host installed later
// does not switch guards off: it becomes the one faults outside guards go to.
void EnsureHandlers() {
  static const bool prepared = (framework::PrepareStackCapture(), true);
  (void)prepared;
  for (int i = 0; i < kFatalSignalCount; ++i) Arm(i);
}

// Restores the guard chain when the body leaves by a C++ exception.
class GuardScope {
 public:
  explicit GuardScope(Guard* guard) : outer_(guard->outer) {}
  ~GuardScope() { innermost_guard = outer_; }
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;

 private:
  Guard* outer_;
};

}  // namespace

namespace framework {
bool IsReportingUnhandledFault() {
  return reporting.load() && pthread_equal(reporting_thread.load(), pthread_self());
}
}  // namespace framework

bool RunGuardedCall(void (*body)(void* argument), void* argument, ExceptionFilter filter) {
  EnsureHandlers();
  framework::EnsureSignalStack();
  // Everything used after the jump lives in `guard`, in memory, so the jump
  // cannot leave a stale register copy behind.
  Guard guard;
  guard.outer = innermost_guard;
  guard.body = body;
  guard.argument = argument;
  guard.filter = filter;
  GuardScope scope(&guard);
  if (sigsetjmp(guard.jump, 1) == 0) {
    innermost_guard = &guard;
    guard.body(guard.argument);
    return true;
  }
  EXCEPTION_POINTERS pointers{&guard.record, &guard.context};
  if (guard.filter) guard.filter(&pointers);
  return false;
}

ExceptionFilter SetUnhandledExceptionFilter(ExceptionFilter filter) {
  EnsureHandlers();
  framework::EnsureSignalStack();
  return unhandled_filter.exchange(filter);
}

}  // namespace devedu
