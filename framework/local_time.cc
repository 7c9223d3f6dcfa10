/*
 * Gives the local wall-clock time, unless a ScopedFixedClock has set one. Now and the clock share
 * that fixed time through one file-level optional.
 */
#include "framework/local_time.h"

#include <ctime>
#include <optional>

namespace devedu::framework {
namespace {
std::optional<LocalTime> fixed_time;
}  // namespace

LocalTime Now() {
  if (fixed_time) return *fixed_time;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
  // tm_year counts from 1900 and tm_mon from 0. Nanoseconds divided by 1000000 give 0 to 999, for
  // example 999999999 gives 999.
  return LocalTime{parts.tm_year + 1900,
                   parts.tm_mon + 1,
                   parts.tm_mday,
                   parts.tm_hour,
                   parts.tm_min,
                   parts.tm_sec,
                   static_cast<int>(now.tv_nsec / 1000000)};
}

ScopedFixedClock::ScopedFixedClock(const LocalTime& time) { fixed_time = time; }
// The time is reset rather than restored, so ending a nested clock unfixes the time altogether.
ScopedFixedClock::~ScopedFixedClock() { fixed_time.reset(); }
void ScopedFixedClock::Set(const LocalTime& time) { fixed_time = time; }

}  // namespace devedu::framework
