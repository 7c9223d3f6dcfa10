// Fault injection for the file and process services: failures a healthy
// system rarely produces (a short read, a failing sync, a refused rename, a
// program that cannot start) made to order, so callers' error paths can be
// tested.
#ifndef DEVEDU_FRAMEWORK_FAULT_INJECTION_H_
#define DEVEDU_FRAMEWORK_FAULT_INJECTION_H_

namespace devedu::framework {

enum class FaultPoint { kRead, kWrite, kSync, kRename, kSpawn, kCount };

// The errno an operation at `point` must fail with, or 0 (no fault).
int InjectedFault(FaultPoint point);

// While alive, every operation at `point` fails with `error`. Not
// thread-safe; for tests.
class ScopedFault {
 public:
  ScopedFault(FaultPoint point, int error);
  ~ScopedFault();
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  FaultPoint point_;
  int previous_;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FAULT_INJECTION_H_
