// Test helpers that really fault, one per fatal signal, kept out of the
// sanitizers' reach so that the signal itself is what the tests see; and
// the address of a known C library function.
#ifndef DEVEDU_FRAMEWORK_DEBUG_TEST_FAULTS_H_
#define DEVEDU_FRAMEWORK_DEBUG_TEST_FAULTS_H_

#if !defined(_WIN32)
#include <fenv.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/debug/exception_code.h"

#define DEVEDU_FAULTING_FUNCTION \
  [[gnu::noinline]] __attribute__((no_sanitize("address", "undefined")))

namespace devedu::testing {

inline volatile std::uintptr_t fault_zero = 0;

#if !defined(_WIN32)
// abs() of the C library, which sanitizers do not replace with their own.
inline std::uintptr_t LibcFunctionAddress() {
  return reinterpret_cast<std::uintptr_t>(static_cast<int (*)(int)>(&::abs));
}

#endif

inline constexpr int kNullWriteLine = __LINE__ + 2;
DEVEDU_FAULTING_FUNCTION inline void WriteThroughNull() {
  *reinterpret_cast<volatile int*>(fault_zero) = 1;
}

DEVEDU_FAULTING_FUNCTION inline int DivideByZero() {
  // Both operands unknown: a known dividend of 1 is compiled without a divide.
  volatile int dividend = 7;
  volatile int zero = static_cast<int>(fault_zero);
  // Kept in memory: an optimiser drops a divide whose result nobody uses.
  volatile int quotient = dividend / zero;
  return quotient;
}

#if !defined(_WIN32)
// Leaves the thread's floating-point traps on; call DisableFloatTraps after.
DEVEDU_FAULTING_FUNCTION inline double DivideFloatByZero() {
  feenableexcept(FE_DIVBYZERO);
  volatile double zero = static_cast<double>(fault_zero);
  return 1.0 / zero;
}

inline void DisableFloatTraps() {
  fedisableexcept(FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
}

#endif

DEVEDU_FAULTING_FUNCTION inline void ExecuteIllegalInstruction() {
  if (fault_zero == 0) __builtin_trap();
}

#if defined(_WIN32)
DEVEDU_FAULTING_FUNCTION inline void Breakpoint() { __asm__ volatile("int3"); }
#else
DEVEDU_FAULTING_FUNCTION inline void Breakpoint() { raise(SIGTRAP); }

DEVEDU_FAULTING_FUNCTION inline void Abort() { std::abort(); }

// Reads a page of a mapped empty file, which has no bytes behind it.
DEVEDU_FAULTING_FUNCTION inline int ReadBeyondMappedFile() {
  static const volatile char* page = [] {
    FILE* file = tmpfile();
    void* mapping = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(file), 0);
    return static_cast<const volatile char*>(mapping);
  }();
  return page[0];
}

#endif

// Calls itself `depth` times, then writes through null.
DEVEDU_FAULTING_FUNCTION inline int RecurseThenFault(int depth) {
  if (depth == 0) {
    WriteThroughNull();
    return 0;
  }
  return RecurseThenFault(depth - 1) + 1;  // not a tail call: every level keeps its frame
}

// One fault per fatal signal, with the signal (0 on Windows), the code it
// stands for and the header line of its crash report.
struct FatalFault {
  const char* name;
  void (*fault)();
  int signal_number;
  unsigned exception_code;
  const char* header;
};

#if defined(_WIN32)
// The processor's faults; Windows has no fault for an abort or a bus error,
// and floating-point traps are off.
inline const std::vector<FatalFault>& FatalFaults() {
  static const std::vector<FatalFault> faults = {
      {"NullWrite", [] { WriteThroughNull(); }, 0, devedu::framework::kExceptionAccessViolation,
       "Exception: EXCEPTION_ACCESS_VIOLATION"},
      {"IntegerDivide", [] { DivideByZero(); }, 0, devedu::framework::kExceptionIntDivideByZero,
       "Exception: EXCEPTION_INT_DIVIDE_BY_ZERO"},
      {"IllegalInstruction", [] { ExecuteIllegalInstruction(); }, 0,
       devedu::framework::kExceptionIllegalInstruction, "Exception: EXCEPTION_ILLEGAL_INSTRUCTION"},
      {"Breakpoint", [] { Breakpoint(); }, 0, devedu::framework::kExceptionBreakpoint,
       "Exception: EXCEPTION_BREAKPOINT"},
  };
  return faults;
}
#else
inline const std::vector<FatalFault>& FatalFaults() {
  static const std::vector<FatalFault> faults = {
      {"NullWrite", [] { WriteThroughNull(); }, SIGSEGV,
       devedu::framework::kExceptionAccessViolation, "Exception: EXCEPTION_ACCESS_VIOLATION"},
      {"BusError", [] { ReadBeyondMappedFile(); }, SIGBUS, devedu::framework::kExceptionInPageError,
       "Exception: EXCEPTION_IN_PAGE_ERROR"},
      {"IntegerDivide", [] { DivideByZero(); }, SIGFPE,
       devedu::framework::kExceptionIntDivideByZero, "Exception: EXCEPTION_INT_DIVIDE_BY_ZERO"},
      {"FloatDivide", [] { DivideFloatByZero(); }, SIGFPE,
       devedu::framework::kExceptionFltDivideByZero, "Exception: EXCEPTION_FLT_DIVIDE_BY_ZERO"},
      {"IllegalInstruction", [] { ExecuteIllegalInstruction(); }, SIGILL,
       devedu::framework::kExceptionIllegalInstruction, "Exception: EXCEPTION_ILLEGAL_INSTRUCTION"},
      {"Breakpoint", [] { Breakpoint(); }, SIGTRAP, devedu::framework::kExceptionBreakpoint,
       "Exception: EXCEPTION_BREAKPOINT"},
      {"Abort", [] { Abort(); }, SIGABRT, devedu::framework::kExceptionNoncontinuableException,
       "Exception: EXCEPTION_NONCONTINUABLE_EXCEPTION"},
  };
  return faults;
}
#endif

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_DEBUG_TEST_FAULTS_H_
