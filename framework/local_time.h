// Local wall-clock time with milliseconds. Tests fix the clock with
// ScopedFixedClock.
#ifndef DEVEDU_FRAMEWORK_LOCAL_TIME_H_
#define DEVEDU_FRAMEWORK_LOCAL_TIME_H_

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

LocalTime Now();

// While alive, Now() returns `time`. Not thread-safe; for tests.
class ScopedFixedClock {
 public:
  explicit ScopedFixedClock(const LocalTime& time);
  ~ScopedFixedClock();
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;
  void Set(const LocalTime& time);
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_LOCAL_TIME_H_
