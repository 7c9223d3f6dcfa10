/*
 * POSIX tick count, performance counter and sleep, all read from CLOCK_MONOTONIC.
 */
#include "framework/base/tick_count.h"

#include <time.h>

#include <cerrno>

namespace devedu::framework {

DWORD GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // tv_sec 5 and tv_nsec 123456789 give 5123 ms; the DWORD cast keeps the low 32 bits, which is
  // where the wrap comes from.
  auto milliseconds = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                      static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
  return static_cast<DWORD>(milliseconds);
}

bool QueryPerformanceCounter(LONGLONG* count) {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return false;
  *count = static_cast<LONGLONG>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  return true;
}

bool QueryPerformanceFrequency(LONGLONG* frequency) {
  *frequency = 1000000000LL;
  return true;
}

void SleepMilliseconds(unsigned milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  // nanosleep writes the time still left into `left`, so an interrupted sleep resumes for the rest
  // only.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace devedu::framework
