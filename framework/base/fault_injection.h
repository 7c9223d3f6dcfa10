// The one seam through which tests make the framework misbehave to order:
// failures a healthy system rarely produces (a short read, a full disk, a
// failing sync, a refused rename, a program that cannot start, a path that
// cannot be queried) and a clock that stands still. Every service that can
// fail this way asks the table before it calls the system, so callers'
// error paths can be tested without a broken machine.
//
// The table is process-wide and safe to read from any thread; entries are
// set and cleared by scoped objects that tests create on one thread.
#ifndef DEVEDU_FRAMEWORK_BASE_FAULT_INJECTION_H_
#define DEVEDU_FRAMEWORK_BASE_FAULT_INJECTION_H_

#include <functional>
#include <optional>

#include "framework/base/local_time.h"

namespace devedu::framework {

enum class FaultPoint {
  kOpen,       // opening a file for reading or writing
  kRead,       // reading from an open file
  kWrite,      // writing to an open file
  kSync,       // flushing a file to the storage device
  kRename,     // renaming a file over another
  kSpawn,      // starting a program
  kPathQuery,  // asking what a path names
  kAllocate,   // allocating an automation string
  kCount
};

// The errno the next operation at `point` must fail with, or 0 (no fault).
// Each call that returns a fault uses up one of the times it was set for.
// Runs the point's ScopedFaultAction first, if one is set.
int InjectedFault(FaultPoint point);

// The time the clock is fixed at, if a test fixed it.
std::optional<LocalTime> InjectedTime();

// While alive, the next `times` operations at `point` fail with `error`
// (kEveryTime: all of them). Restores the previous entry when it goes.
class ScopedFault {
 public:
  static constexpr int kEveryTime = -1;

  ScopedFault(FaultPoint point, int error, int times = kEveryTime);
  ~ScopedFault();
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

  // Failures not yet handed out (kEveryTime for an endless fault).
  int remaining() const;

 private:
  FaultPoint point_;
  int previous_error_;
  int previous_times_;
};

// While alive, `action` runs each time the framework asks about `point`,
// just before that operation: a test changes the world at that exact moment
// (another process shortening a file between its sizing and its reading)
// instead of racing a thread against it. Restores the previous action when
// it goes; set on one thread while no operation is under way.
class ScopedFaultAction {
 public:
  ScopedFaultAction(FaultPoint point, std::function<void()> action);
  ~ScopedFaultAction();
  ScopedFaultAction(const ScopedFaultAction&) = delete;
  ScopedFaultAction& operator=(const ScopedFaultAction&) = delete;

 private:
  FaultPoint point_;
  std::function<void()> action_;
  const std::function<void()>* previous_;
};

// While alive, the local time is `time` wherever the framework reads it.
class ScopedFixedClock {
 public:
  explicit ScopedFixedClock(const LocalTime& time);
  ~ScopedFixedClock();
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

  void Set(const LocalTime& time);
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_FAULT_INJECTION_H_
