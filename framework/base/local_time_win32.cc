/*
 * Returns the test's fixed time when one is set, otherwise the system's local time, whose fields
 * map one for one onto LocalTime.
 */
#include "devedu/types.h"
#include "framework/base/fault_injection.h"
#include "framework/base/local_time.h"

namespace devedu::framework {

LocalTime Now() {
  if (std::optional<LocalTime> fixed = InjectedTime()) return *fixed;
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                   now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace devedu::framework
