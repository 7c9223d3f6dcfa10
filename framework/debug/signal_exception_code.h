// Which structured-exception code a fatal signal stands for.
#ifndef DEVEDU_FRAMEWORK_DEBUG_SIGNAL_EXCEPTION_CODE_H_
#define DEVEDU_FRAMEWORK_DEBUG_SIGNAL_EXCEPTION_CODE_H_

#include <signal.h>

#include "devedu/types.h"

namespace devedu::framework {

// The code for `signal_number` raised with si_code `signal_code`. A signal
// this table does not know gives 0, which no report names.
DWORD ExceptionCodeForSignal(int signal_number, int signal_code);

// The code of the fault a handler received: as above, except that an
// access violation within 64 KiB of the stack pointer in `machine` (the
// handler's ucontext_t), where only the guard below a stack that ran out
// can fault, is a stack overflow. Async-signal-safe.
DWORD ExceptionCodeForFault(int signal_number, const siginfo_t* info, const void* machine);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_SIGNAL_EXCEPTION_CODE_H_
