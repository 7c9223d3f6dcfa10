/*
 * Tests the mapping of fatal signals to exception codes. One table-driven test runs signal and
 * si_code pairs through ExceptionCodeForSignal. Another captures a real machine context with
 * getcontext and pairs it with hand-built siginfo records. It checks when ExceptionCodeForFault
 * turns an access violation into a stack overflow. That second test needs the stack pointer out of
 * the context, so it is skipped on processors it cannot read one from.
 */
#include "framework/debug/signal_exception_code.h"

#include "framework/debug/exception_code.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <ucontext.h>

#include <cstdint>

namespace {

// One expectation: a signal, the si_code it arrives with, and the exception code the pair must
// give.
struct Case {
  int signal_number;
  int signal_code;
  DWORD expected;
};

TEST(SignalExceptionCodeTest, EachSignalAndCauseHasItsCode) {
  // Codes with no row of their own fall to their signal's catch-all row, so SIGFPE with SI_USER
  // gives an integer divide by zero and SIGTRAP with SI_KERNEL a breakpoint. SIGUSR1 has no row at
  // all and gives 0.
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, devedu::framework::kExceptionAccessViolation},
      {SIGSEGV, SEGV_ACCERR, devedu::framework::kExceptionAccessViolation},
      {SIGBUS, BUS_ADRALN, devedu::framework::kExceptionDatatypeMisalignment},
      {SIGBUS, BUS_ADRERR, devedu::framework::kExceptionInPageError},
      {SIGFPE, FPE_INTDIV, devedu::framework::kExceptionIntDivideByZero},
      {SIGFPE, FPE_INTOVF, devedu::framework::kExceptionIntOverflow},
      {SIGFPE, FPE_FLTDIV, devedu::framework::kExceptionFltDivideByZero},
      {SIGFPE, FPE_FLTOVF, devedu::framework::kExceptionFltOverflow},
      {SIGFPE, FPE_FLTUND, devedu::framework::kExceptionFltUnderflow},
      {SIGFPE, FPE_FLTRES, devedu::framework::kExceptionFltInexactResult},
      {SIGFPE, FPE_FLTINV, devedu::framework::kExceptionFltInvalidOperation},
      {SIGFPE, FPE_FLTSUB, devedu::framework::kExceptionArrayBoundsExceeded},
      {SIGFPE, SI_USER, devedu::framework::kExceptionIntDivideByZero},
      {SIGILL, ILL_ILLOPC, devedu::framework::kExceptionIllegalInstruction},
      {SIGILL, ILL_PRVOPC, devedu::framework::kExceptionPrivInstruction},
      {SIGTRAP, TRAP_BRKPT, devedu::framework::kExceptionBreakpoint},
      {SIGTRAP, SI_KERNEL, devedu::framework::kExceptionBreakpoint},
      {SIGTRAP, TRAP_TRACE, devedu::framework::kExceptionSingleStep},
      {SIGABRT, SI_TKILL, devedu::framework::kExceptionNoncontinuableException},
      {SIGUSR1, SI_USER, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(devedu::framework::ExceptionCodeForSignal(c.signal_number, c.signal_code), c.expected)
        << "signal " << c.signal_number << " code " << c.signal_code;
  }
}

// An access violation is a stack overflow only next to the stack pointer,
// and only when the processor raised it.
TEST(SignalExceptionCodeTest, AccessNextToTheStackPointerIsAStackOverflow) {
  struct Fault {
    long from_stack_pointer;
    int signal_number;
    int signal_code;
    DWORD expected;
  };
  // The cut-off is a distance under 64 KiB on either side of the stack pointer: -65535 is still an
  // overflow and -65536 is not. SI_USER is not a positive si_code, so that row stays an access
  // violation however close it is. SIGBUS is never measured.
  const Fault faults[] = {
      {-8, SIGSEGV, SEGV_MAPERR, devedu::framework::kExceptionStackOverflow},
      {0, SIGSEGV, SEGV_ACCERR, devedu::framework::kExceptionStackOverflow},
      {4096, SIGSEGV, SEGV_MAPERR, devedu::framework::kExceptionStackOverflow},
      {-65535, SIGSEGV, SEGV_MAPERR, devedu::framework::kExceptionStackOverflow},
      {-65536, SIGSEGV, SEGV_MAPERR, devedu::framework::kExceptionAccessViolation},
      {-(1L << 30), SIGSEGV, SEGV_MAPERR, devedu::framework::kExceptionAccessViolation},
      {-8, SIGSEGV, SI_USER, devedu::framework::kExceptionAccessViolation},
      {-8, SIGBUS, BUS_ADRERR, devedu::framework::kExceptionInPageError},
  };
  ucontext_t machine{};
  // getcontext fills this thread's registers into the same ucontext_t layout a signal handler
  // receives, so the stack pointer read below is a real one.
  getcontext(&machine);
  uintptr_t sp = 0;
#if defined(__x86_64__)
  sp = static_cast<uintptr_t>(machine.uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
  sp = static_cast<uintptr_t>(machine.uc_mcontext.sp);
#endif
  // Without a stack pointer every offset would be measured from 0, so the test is skipped rather
  // than failed.
  if (sp == 0) GTEST_SKIP() << "no stack pointer known for this processor";
  for (const Fault& fault : faults) {
    siginfo_t info{};
    info.si_code = fault.signal_code;
    // The fault address sits a fixed offset from the real stack pointer. With a stack pointer of
    // 0x7ffc0000 and an offset of -8, it is 0x7ffbfff8, 8 bytes away and so an overflow.
    info.si_addr = reinterpret_cast<void*>(sp + fault.from_stack_pointer);
    EXPECT_EQ(devedu::framework::ExceptionCodeForFault(fault.signal_number, &info, &machine),
              fault.expected)
        << fault.from_stack_pointer << " " << fault.signal_number << " " << fault.signal_code;
  }
  // A null write is far from any stack.
  siginfo_t null_write{};
  // A zeroed siginfo_t has a null si_addr, far below this thread's stack pointer. Only the
  // SEGV_MAPERR code set here matters, and the answer is a plain access violation.
  null_write.si_code = SEGV_MAPERR;
  EXPECT_EQ(devedu::framework::ExceptionCodeForFault(SIGSEGV, &null_write, &machine),
            devedu::framework::kExceptionAccessViolation);
}

}  // namespace
