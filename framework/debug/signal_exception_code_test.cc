#include "framework/debug/signal_exception_code.h"

#include <gtest/gtest.h>
#include <signal.h>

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

}  // namespace
