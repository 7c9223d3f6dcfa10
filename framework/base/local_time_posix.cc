/*
 * Returns the test's fixed time when one is set. Otherwise it reads the real-time clock, splits
 * the seconds into local calendar fields with localtime_r, and takes the milliseconds from the
 * nanoseconds.
 */
#include "framework/base/local_time.h"

#include <ctime>

#include "framework/base/fault_injection.h"

namespace devedu::framework {
LocalTime Now() {
  if (std::optional<LocalTime> fixed = InjectedTime()) return *fixed;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
  // tm_year counts from 1900 and tm_mon from 0. Nanoseconds divided by a million give 0 to 999
  // milliseconds, so 999999999 ns becomes 999.
  return LocalTime{parts.tm_year + 1900,
                   parts.tm_mon + 1,
                   parts.tm_mday,
                   parts.tm_hour,
                   parts.tm_min,
                   parts.tm_sec,
                   static_cast<int>(now.tv_nsec / 1000000)};
}

}  // namespace devedu::framework
