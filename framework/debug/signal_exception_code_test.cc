#include "framework/debug/signal_exception_code.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <ucontext.h>

#include <cstdint>

namespace {

struct Case {
  int signal_number;
  int signal_code;
  DWORD expected;
};

TEST(SignalExceptionCodeTest, EachSignalAndCauseHasItsCode) {
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, 0xC0000005},
      {SIGBUS, BUS_ADRALN, 0x80000002},   {SIGBUS, BUS_ADRERR, 0xC0000006},
      {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_INTOVF, 0xC0000095},
      {SIGFPE, FPE_FLTDIV, 0xC000008E},   {SIGFPE, FPE_FLTOVF, 0xC0000091},
      {SIGFPE, FPE_FLTUND, 0xC0000093},   {SIGFPE, FPE_FLTRES, 0xC000008F},
      {SIGFPE, FPE_FLTINV, 0xC0000090},   {SIGFPE, FPE_FLTSUB, 0xC000008C},
      {SIGFPE, SI_USER, 0xC0000094},      {SIGILL, ILL_ILLOPC, 0xC000001D},
      {SIGILL, ILL_PRVOPC, 0xC0000096},   {SIGTRAP, TRAP_BRKPT, 0x80000003},
      {SIGTRAP, SI_KERNEL, 0x80000003},   {SIGTRAP, TRAP_TRACE, 0x80000004},
      {SIGABRT, SI_TKILL, 0xC0000025},    {SIGUSR1, SI_USER, 0},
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
  const Fault faults[] = {
      {-8, SIGSEGV, SEGV_MAPERR, 0xC00000FD},     {0, SIGSEGV, SEGV_ACCERR, 0xC00000FD},
      {4096, SIGSEGV, SEGV_MAPERR, 0xC00000FD},   {-65535, SIGSEGV, SEGV_MAPERR, 0xC00000FD},
      {-65536, SIGSEGV, SEGV_MAPERR, 0xC0000005}, {-(1L << 30), SIGSEGV, SEGV_MAPERR, 0xC0000005},
      {-8, SIGSEGV, SI_USER, 0xC0000005},         {-8, SIGBUS, BUS_ADRERR, 0xC0000006},
  };
  ucontext_t machine{};
  getcontext(&machine);
  uintptr_t sp = 0;
#if defined(__x86_64__)
  sp = static_cast<uintptr_t>(machine.uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
  sp = static_cast<uintptr_t>(machine.uc_mcontext.sp);
#endif
  if (sp == 0) GTEST_SKIP() << "no stack pointer known for this processor";
  for (const Fault& fault : faults) {
    siginfo_t info{};
    info.si_code = fault.signal_code;
    info.si_addr = reinterpret_cast<void*>(sp + fault.from_stack_pointer);
    EXPECT_EQ(devedu::framework::ExceptionCodeForFault(fault.signal_number, &info, &machine),
              fault.expected)
        << fault.from_stack_pointer << " " << fault.signal_number << " " << fault.signal_code;
  }
  // A null write is far from any stack.
  siginfo_t null_write{};
  null_write.si_code = SEGV_MAPERR;
  EXPECT_EQ(devedu::framework::ExceptionCodeForFault(SIGSEGV, &null_write, &machine), 0xC0000005u);
}

}  // namespace
