#include "framework/debug/signal_exception_code.h"

#include <signal.h>
#include <ucontext.h>

#include <cstdint>

#include "framework/debug/exception_code.h"

namespace devedu::framework {
namespace {

// Any si_code: the row applies to every code of its signal that no earlier
// row of the same signal names.
constexpr int kAnyCode = -1000;

struct SignalCode {
  int signal_number;
  int signal_code;
  DWORD exception_code;
};

// The one mapping of fatal signals to exception codes.
// - SIGBUS: a misaligned access is a misalignment; any other bus error (a
//   page of a mapped file that cannot be read) is an in-page error.
// - SIGFPE: integer divide and overflow, then the floating-point exceptions
//   by kind; a subscript check is an array-bounds error. A SIGFPE that is not
//   a hardware fault (sent by kill) counts as an integer divide by zero, the
//   only arithmetic fault x86 raises without being asked to.
// - SIGILL: a privileged instruction, otherwise an illegal one.
// - SIGTRAP: a single step of a trace, otherwise a breakpoint.
// - SIGABRT has no structured exception of its own: abort() stops the
//   program because it cannot go on, so it is reported as a non-continuable
//   exception.
constexpr SignalCode kSignalCodes[] = {
    {SIGSEGV, kAnyCode, kExceptionAccessViolation},
    {SIGBUS, BUS_ADRALN, kExceptionDatatypeMisalignment},
    {SIGBUS, kAnyCode, kExceptionInPageError},
    {SIGFPE, FPE_INTDIV, kExceptionIntDivideByZero},
    {SIGFPE, FPE_INTOVF, kExceptionIntOverflow},
    {SIGFPE, FPE_FLTDIV, kExceptionFltDivideByZero},
    {SIGFPE, FPE_FLTOVF, kExceptionFltOverflow},
    {SIGFPE, FPE_FLTUND, kExceptionFltUnderflow},
    {SIGFPE, FPE_FLTRES, kExceptionFltInexactResult},
    {SIGFPE, FPE_FLTINV, kExceptionFltInvalidOperation},
    {SIGFPE, FPE_FLTSUB, kExceptionArrayBoundsExceeded},
    {SIGFPE, kAnyCode, kExceptionIntDivideByZero},
    {SIGILL, ILL_PRVOPC, kExceptionPrivInstruction},
    {SIGILL, kAnyCode, kExceptionIllegalInstruction},
    {SIGTRAP, TRAP_TRACE, kExceptionSingleStep},
    {SIGTRAP, kAnyCode, kExceptionBreakpoint},
    {SIGABRT, kAnyCode, kExceptionNoncontinuableException},
};

constexpr std::uintptr_t kStackReach = 64 * 1024;

// The interrupted stack pointer; 0 where this build does not know it.
std::uintptr_t StackPointerOf(const void* machine) {
  const mcontext_t& registers = static_cast<const ucontext_t*>(machine)->uc_mcontext;
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(registers.gregs[REG_RSP]);
#elif defined(__i386__)
  return static_cast<std::uintptr_t>(registers.gregs[REG_ESP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(registers.sp);
#else
  (void)registers;
  return 0;
#endif
}

}  // namespace

DWORD ExceptionCodeForFault(int signal_number, const siginfo_t* info, const void* machine) {
  if (signal_number == SIGSEGV && info->si_code > 0 && machine) {
    std::uintptr_t sp = StackPointerOf(machine);
    auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    std::uintptr_t distance = address > sp ? address - sp : sp - address;
    if (sp != 0 && distance < kStackReach) return kExceptionStackOverflow;
  }
  return ExceptionCodeForSignal(signal_number, info->si_code);
}

DWORD ExceptionCodeForSignal(int signal_number, int signal_code) {
  for (const SignalCode& row : kSignalCodes) {
    if (row.signal_number != signal_number) continue;
    if (row.signal_code == signal_code || row.signal_code == kAnyCode) return row.exception_code;
  }
  return 0;
}

}  // namespace devedu::framework
