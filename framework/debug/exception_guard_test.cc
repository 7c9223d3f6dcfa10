/*
 * Tests the POSIX behaviour of RunGuarded and SetUnhandledExceptionFilter. RecordingFilter writes
 * what it sees into the global `seen`, and GuardTest::SetUp resets it so each test starts from
 * zero. The tests check that a fault in a guarded block runs the filter once and makes the guard
 * return false, and that the innermost guard takes the fault. They also check that a guard left by
 * a C++ exception takes nothing more, and that abort, faults outside any guard and signals sent by
 * another process still end the process. Tests that end the process run as EXPECT_EXIT death tests
 * in a child process.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "devedu/exception.h"
#include "framework/debug/exception_code.h"
#include "framework/debug/symbolizer.h"
#include "framework/debug/test_faults.h"

namespace {

using devedu::testing::FatalFault;

// What the last filter saw.
struct Seen {
  // Counts filter calls since SetUp, so a test can tell one call per fault from none or two.
  int calls = 0;
  DWORD code = 0;
  std::string innermost_function;
  DWORD frame_count = 0;
};
// A global, because a filter is a plain function pointer with no context argument to carry results
// back.
Seen seen;

DWORD RecordingFilter(EXCEPTION_POINTERS* pointers) {
  ++seen.calls;
  seen.code = pointers->ExceptionRecord->ExceptionCode;
  seen.frame_count = pointers->ContextRecord->FrameCount;
  auto symbols = devedu::framework::OpenProcessSymbols();
  // The name is looked up only when symbols opened and at least one frame was captured; otherwise
  // it stays empty and the name check fails instead of reading Frames[0].
  if (symbols && seen.frame_count > 0) {
    seen.innermost_function = symbols->FunctionAt(pointers->ContextRecord->Frames[0]).value_or("");
  }
  return EXCEPTION_EXECUTE_HANDLER;
}

class GuardTest : public ::testing::Test {
 protected:
  void SetUp() override { seen = Seen(); }
};

TEST_F(GuardTest, BodyThatReturnsGivesTrueWithoutFilter) {
  int ran = 0;
  EXPECT_TRUE(devedu::RunGuarded([&] { ++ran; }, RecordingFilter));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(seen.calls, 0);
}

TEST_F(GuardTest, EveryFaultInARowReturnsFalseAfterTheFilterAndTheProcessGoesOn) {
  // Three faults in a row show that each taken fault leaves guarding working for the next; after
  // the third, calls must be exactly 3.
  for (int round = 1; round <= 3; ++round) {
    EXPECT_FALSE(devedu::RunGuarded(devedu::testing::WriteThroughNull, RecordingFilter));
    EXPECT_EQ(seen.calls, round);
    EXPECT_EQ(seen.code, devedu::framework::kExceptionAccessViolation);
    // At least the faulting function and its caller.
    EXPECT_GE(seen.frame_count, 2u);
    EXPECT_EQ(seen.innermost_function, "devedu::testing::WriteThroughNull()");
  }
}

TEST_F(GuardTest, InnermostGuardTakesTheFaultAndTheOuterGoesOn) {
  bool inner_result = true;
  bool outer_went_on = false;
  // The outer guard has no filter, so `seen.code` can only come from the inner guard's filter.
  EXPECT_TRUE(devedu::RunGuarded(
      [&] {
        inner_result = devedu::RunGuarded(devedu::testing::DivideByZero, RecordingFilter);
        outer_went_on = true;
      },
      nullptr));
  EXPECT_FALSE(inner_result);
  EXPECT_TRUE(outer_went_on);
  EXPECT_EQ(seen.code, devedu::framework::kExceptionIntDivideByZero);
}

TEST_F(GuardTest, GuardLeftByAnExceptionNoLongerTakesFaults) {
  bool outer_result = devedu::RunGuarded(
      [] {
        try {
          // The inner guard is left by a throw, so the null write below must reach the outer
          // guard's filter, and calls ends at 1.
          devedu::RunGuarded([] { throw std::runtime_error("leaves"); }, nullptr);
        } catch (const std::runtime_error&) {
        }
        devedu::testing::WriteThroughNull();
      },
      RecordingFilter);
  EXPECT_FALSE(outer_result);
  EXPECT_EQ(seen.calls, 1);
}

class FatalSignalGuardTest : public GuardTest, public ::testing::WithParamInterface<FatalFault> {};

TEST_P(FatalSignalGuardTest, GuardReportsTheSignalsCode) {
  const FatalFault& fault = GetParam();
  // The abort case runs in a child process, because abort ends the process.
  if (fault.signal_number == SIGABRT) {
    // The runtime declared the process broken: the block does not resume,
    // its filter does not run, and the process ends by the abort.
    EXPECT_EXIT(
        {
          devedu::RunGuarded(fault.fault, RecordingFilter);
          std::exit(seen.calls == 0 ? 0 : 1);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    return;
  }
  EXPECT_FALSE(devedu::RunGuarded(fault.fault, RecordingFilter));
  // Runs right after the guarded fault and before the checks, so floating-point traps the fault
  // may have turned on are off for the rest of the test.
  devedu::testing::DisableFloatTraps();
  EXPECT_EQ(seen.code, fault.exception_code);
  EXPECT_GE(seen.frame_count, 1u);
}

INSTANTIATE_TEST_SUITE_P(AllFatalSignals, FatalSignalGuardTest,
                         ::testing::ValuesIn(devedu::testing::FatalFaults()),
                         [](const ::testing::TestParamInfo<FatalFault>& fault) {
                           // Each instantiation is named after its fault.
                           return std::string(fault.param.name);
                         });

// Prints the code in hex to stderr, where EXPECT_EXIT matches it, e.g. "filter saw c0000005".
DWORD WriteCodeAndReturn(EXCEPTION_POINTERS* pointers) {
  std::fprintf(stderr, "filter saw %x\n", pointers->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

TEST(UnhandledFilterTest, SeesAFaultOutsideGuardsThenTheProcessEndsByTheSignal) {
  // With no guard around the write, the unhandled filter prints, yet the process still ends by
  // SIGSEGV.
  EXPECT_EXIT(
      {
        devedu::SetUnhandledExceptionFilter(WriteCodeAndReturn);
        devedu::testing::WriteThroughNull();
      },
      ::testing::KilledBySignal(SIGSEGV), "filter saw c0000005");
}

TEST(UnhandledFilterTest, AbortInsideAGuardIsReportedByItAndEndsTheProcess) {
  // The unhandled filter reports the abort, the guard does not resume, and the "resumed" line is
  // never printed.
  EXPECT_EXIT(
      {
        devedu::SetUnhandledExceptionFilter(WriteCodeAndReturn);
        devedu::RunGuarded(devedu::testing::Abort, RecordingFilter);
        std::fprintf(stderr, "the guarded block resumed\n");
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGABRT), "filter saw c0000025");
}

// A guarded block waits for a signal that another process sends it. The
// signal is no fault of the block: the process ends by it as it would
// without the guard; a guard that took it would let the block return.
class SignalFromAnotherProcessTest : public ::testing::TestWithParam<int> {};

// Forks a child that sends the signal to this process. The guarded body then sleeps; if the guard
// took the signal, the block would return and exit with status 0, which EndedByTheSignal rejects.
[[noreturn]] void WaitGuardedForSignalFromChild(int signal_number) {
  bool returned = devedu::RunGuarded(
      [signal_number] {
        pid_t sender = fork();
        if (sender == 0) {
          // In the child, getppid is the process waiting inside the guard.
          kill(getppid(), signal_number);
          _exit(0);
        }
        // 100 sleeps of 50000 µs give the signal 5 seconds to arrive.
        for (int waited = 0; waited < 100; ++waited) usleep(50000);
      },
      RecordingFilter);
  std::fprintf(stderr, "guard returned %d after %d filter calls\n", returned, seen.calls);
  std::exit(0);
}

// The handler before the library's ends the process by the signal; a
// sanitizer's reports it and exits with its own failure code instead.
bool EndedByTheSignal(int signal_number, int status) {
#if defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer any nonzero exit status counts as ending by the signal.
  if (WIFEXITED(status)) return WEXITSTATUS(status) != 0;
#endif
  // Otherwise the process must have been killed by exactly the signal that was sent.
  return WIFSIGNALED(status) && WTERMSIG(status) == signal_number;
}

TEST_P(SignalFromAnotherProcessTest, IsNotTakenByTheGuard) {
  int signal_number = GetParam();
  EXPECT_EXIT(
      WaitGuardedForSignalFromChild(signal_number),
      [signal_number](int status) { return EndedByTheSignal(signal_number, status); }, "");
}

INSTANTIATE_TEST_SUITE_P(SentSignals, SignalFromAnotherProcessTest,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           // Names each case by the signal's abbreviation, e.g. SEGV.
                           return std::string(sigabbrev_np(signal.param));
                         });

// A host that installs its own handler after the first guard: later guards
// still take their faults, and a fault outside any guard reaches the host.
void HostHandler(int signal_number) {
  // Uses only write and _exit. It exits with 3 for SIGSEGV, with 5 for other signals, and with 4
  // if the write fails.
  const char text[] = "host handler ran\n";
  if (write(2, text, sizeof text - 1) < 0) _exit(4);
  _exit(signal_number == SIGSEGV ? 3 : 5);
}

// The empty guarded call installs the library's handling before the host's signal(). The next
// guard must still take its fault, and the unguarded write must reach the host, giving exit code
// 3.
TEST(HostHandlerTest, InstalledAfterTheFirstGuardDoesNotSwitchGuardsOff) {
  EXPECT_EXIT(
      {
        devedu::RunGuarded([] {}, nullptr);
        signal(SIGSEGV, HostHandler);
        if (!devedu::RunGuarded(devedu::testing::WriteThroughNull, RecordingFilter)) {
          std::fprintf(stderr, "guard took the fault\n");
        }
        devedu::testing::WriteThroughNull();
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "guard took the fault\nhost handler ran");
}

TEST(UnhandledFilterTest, SetReturnsThePreviousFilter) {
  devedu::ExceptionFilter before = devedu::SetUnhandledExceptionFilter(WriteCodeAndReturn);
  // Putting the old filter back leaves the process-wide filter as the test found it.
  EXPECT_EQ(devedu::SetUnhandledExceptionFilter(before), WriteCodeAndReturn);
}

}  // namespace
