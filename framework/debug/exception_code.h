// The structured-exception codes the library meets, by name: the system's
// own numbers, the same on every platform (a fatal signal stands for one of
// them), and the names a crash report shows for them.
#ifndef DEVEDU_FRAMEWORK_DEBUG_EXCEPTION_CODE_H_
#define DEVEDU_FRAMEWORK_DEBUG_EXCEPTION_CODE_H_

#include "devedu/types.h"

namespace devedu::framework {

// The top two bits of a code give its severity: codes starting 0x8 are warnings, and those
// starting 0xC, from kExceptionAccessViolation on, are errors.
constexpr DWORD kExceptionGuardPage = 0x80000001;
constexpr DWORD kExceptionDatatypeMisalignment = 0x80000002;
constexpr DWORD kExceptionBreakpoint = 0x80000003;
constexpr DWORD kExceptionSingleStep = 0x80000004;
// Held as an unsigned DWORD: with its top bit set, 0xC0000005 would be negative as a 32-bit LONG.
constexpr DWORD kExceptionAccessViolation = 0xC0000005;
constexpr DWORD kExceptionInPageError = 0xC0000006;
constexpr DWORD kExceptionInvalidHandle = 0xC0000008;
constexpr DWORD kExceptionIllegalInstruction = 0xC000001D;
constexpr DWORD kExceptionNoncontinuableException = 0xC0000025;
constexpr DWORD kExceptionInvalidDisposition = 0xC0000026;
constexpr DWORD kExceptionArrayBoundsExceeded = 0xC000008C;
constexpr DWORD kExceptionFltDenormalOperand = 0xC000008D;
// Floating-point and integer division by zero have separate codes, so a report tells them apart.
constexpr DWORD kExceptionFltDivideByZero = 0xC000008E;
constexpr DWORD kExceptionFltInexactResult = 0xC000008F;
constexpr DWORD kExceptionFltInvalidOperation = 0xC0000090;
constexpr DWORD kExceptionFltOverflow = 0xC0000091;
// The floating-point codes run consecutively from 0xC000008D to 0xC0000093, with array bounds just
// before them at 0xC000008C.
constexpr DWORD kExceptionFltStackCheck = 0xC0000092;
constexpr DWORD kExceptionFltUnderflow = 0xC0000093;
constexpr DWORD kExceptionIntDivideByZero = 0xC0000094;
constexpr DWORD kExceptionIntOverflow = 0xC0000095;
constexpr DWORD kExceptionPrivInstruction = 0xC0000096;
constexpr DWORD kExceptionStackOverflow = 0xC00000FD;

// One row of kExceptionCodeNames, pairing a code with the text a crash report shows for it.
struct ExceptionCodeName {
  // One of the constants above; each of the 22 codes has exactly one row.
  DWORD code;
  // Points to a string literal, which lasts for the whole program, so a row needs no copying or
  // freeing and can be kept by pointer.
  const char* name;
};

// Every code above with the system's name for it.
constexpr ExceptionCodeName kExceptionCodeNames[] = {
    {kExceptionAccessViolation, "EXCEPTION_ACCESS_VIOLATION"},
    {kExceptionDatatypeMisalignment, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {kExceptionBreakpoint, "EXCEPTION_BREAKPOINT"},
    {kExceptionSingleStep, "EXCEPTION_SINGLE_STEP"},
    {kExceptionArrayBoundsExceeded, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {kExceptionFltDenormalOperand, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {kExceptionFltDivideByZero, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {kExceptionFltInexactResult, "EXCEPTION_FLT_INEXACT_RESULT"},
    {kExceptionFltInvalidOperation, "EXCEPTION_FLT_INVALID_OPERATION"},
    {kExceptionFltOverflow, "EXCEPTION_FLT_OVERFLOW"},
    {kExceptionFltStackCheck, "EXCEPTION_FLT_STACK_CHECK"},
    {kExceptionFltUnderflow, "EXCEPTION_FLT_UNDERFLOW"},
    {kExceptionIntDivideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {kExceptionIntOverflow, "EXCEPTION_INT_OVERFLOW"},
    {kExceptionPrivInstruction, "EXCEPTION_PRIV_INSTRUCTION"},
    {kExceptionInPageError, "EXCEPTION_IN_PAGE_ERROR"},
    {kExceptionIllegalInstruction, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {kExceptionNoncontinuableException, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {kExceptionStackOverflow, "EXCEPTION_STACK_OVERFLOW"},
    {kExceptionInvalidDisposition, "EXCEPTION_INVALID_DISPOSITION"},
    {kExceptionGuardPage, "EXCEPTION_GUARD_PAGE"},
    {kExceptionInvalidHandle, "EXCEPTION_INVALID_HANDLE"},
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_EXCEPTION_CODE_H_
