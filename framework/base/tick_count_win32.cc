/*
 * The Windows versions forward to the system's functions of the same names.
 */
#include "framework/base/tick_count.h"

namespace devedu::framework {

DWORD GetTickCount() { return ::GetTickCount(); }

bool QueryPerformanceCounter(LONGLONG* count) {
  LARGE_INTEGER now{};
  // QuadPart holds the LARGE_INTEGER as one 64-bit value; on failure `count` is left untouched.
  if (!::QueryPerformanceCounter(&now)) return false;
  *count = now.QuadPart;
  return true;
}

bool QueryPerformanceFrequency(LONGLONG* frequency) {
  LARGE_INTEGER ticks_per_second{};
  if (!::QueryPerformanceFrequency(&ticks_per_second)) return false;
  *frequency = ticks_per_second.QuadPart;
  return true;
}

void SleepMilliseconds(unsigned milliseconds) { ::Sleep(milliseconds); }

}  // namespace devedu::framework
