// Local wall-clock time with milliseconds. Tests fix the clock through the
// fault-injection table (ScopedFixedClock).
#ifndef DEVEDU_FRAMEWORK_BASE_LOCAL_TIME_H_
#define DEVEDU_FRAMEWORK_BASE_LOCAL_TIME_H_

namespace devedu::framework {

struct LocalTime {
  int year = 0;   // four digits
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;   // 0-23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The local time now, or the time a test fixed.
LocalTime Now();

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_LOCAL_TIME_H_
