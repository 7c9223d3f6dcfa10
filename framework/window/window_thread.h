// Ids of the calling thread and process, as windows record them.
#ifndef DEVEDU_FRAMEWORK_WINDOW_WINDOW_THREAD_H_
#define DEVEDU_FRAMEWORK_WINDOW_WINDOW_THREAD_H_

#include "devedu/types.h"

namespace devedu::framework {

DWORD CurrentThreadId();
DWORD CurrentProcessId();
// Whether `thread_id` names a running thread of this process.
bool IsThreadOfThisProcess(DWORD thread_id);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_WINDOW_WINDOW_THREAD_H_
