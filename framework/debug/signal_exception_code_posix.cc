#include "framework/debug/signal_exception_code.h"

#include <signal.h>
#include <ucontext.h>

#include <cstdint>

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
    {SIGSEGV, kAnyCode, 0xC0000005},    // EXCEPTION_ACCESS_VIOLATION
    {SIGBUS, BUS_ADRALN, 0x80000002},   // EXCEPTION_DATATYPE_MISALIGNMENT
    {SIGBUS, kAnyCode, 0xC0000006},     // EXCEPTION_IN_PAGE_ERROR
    {SIGFPE, FPE_INTDIV, 0xC0000094},   // EXCEPTION_INT_DIVIDE_BY_ZERO
    {SIGFPE, FPE_INTOVF, 0xC0000095},   // EXCEPTION_INT_OVERFLOW
    {SIGFPE, FPE_FLTDIV, 0xC000008E},   // EXCEPTION_FLT_DIVIDE_BY_ZERO
    {SIGFPE, FPE_FLTOVF, 0xC0000091},   // EXCEPTION_FLT_OVERFLOW
    {SIGFPE, FPE_FLTUND, 0xC0000093},   // EXCEPTION_FLT_UNDERFLOW
    {SIGFPE, FPE_FLTRES, 0xC000008F},   // EXCEPTION_FLT_INEXACT_RESULT
    {SIGFPE, FPE_FLTINV, 0xC0000090},   // EXCEPTION_FLT_INVALID_OPERATION
    {SIGFPE, FPE_FLTSUB, 0xC000008C},   // EXCEPTION_ARRAY_BOUNDS_EXCEEDED
    {SIGFPE, kAnyCode, 0xC0000094},     // EXCEPTION_INT_DIVIDE_BY_ZERO
    {SIGILL, ILL_PRVOPC, 0xC0000096},   // EXCEPTION_PRIV_INSTRUCTION
    {SIGILL, kAnyCode, 0xC000001D},     // EXCEPTION_ILLEGAL_INSTRUCTION
    {SIGTRAP, TRAP_TRACE, 0x80000004},  // EXCEPTION_SINGLE_STEP
    {SIGTRAP, kAnyCode, 0x80000003},    // EXCEPTION_BREAKPOINT
    {SIGABRT, kAnyCode, 0xC0000025},    // EXCEPTION_NONCONTINUABLE_EXCEPTION
};

constexpr DWORD kStackOverflow = 0xC00000FD;  // EXCEPTION_STACK_OVERFLOW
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
    if (sp != 0 && distance < kStackReach) return kStackOverflow;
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
