// Which structured-exception code a fatal signal stands for.
#ifndef DEVEDU_FRAMEWORK_DEBUG_SIGNAL_EXCEPTION_CODE_H_
#define DEVEDU_FRAMEWORK_DEBUG_SIGNAL_EXCEPTION_CODE_H_

#include "devedu/types.h"

namespace devedu::framework {

// The code for `signal_number` raised with si_code `signal_code`. A signal
// this table does not know gives 0, which no report names.
DWORD ExceptionCodeForSignal(int signal_number, int signal_code);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_SIGNAL_EXCEPTION_CODE_H_
