// Whether the calling thread runs the process-wide unhandled-exception
// filter inside the fatal signal's handler, where the process ends next and
// nothing may allocate or wait for a lock.
#ifndef DEVEDU_FRAMEWORK_DEBUG_UNHANDLED_FAULT_H_
#define DEVEDU_FRAMEWORK_DEBUG_UNHANDLED_FAULT_H_

namespace devedu::framework {

// Async-signal-safe.
bool IsReportingUnhandledFault();

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_UNHANDLED_FAULT_H_
