/*
 * Tests for the fault-injection table. They cover counted faults running out, endless faults being
 * seen on another thread, an inner scope hiding and then restoring an outer fault, and concurrent
 * takers sharing one count exactly. They also check that actions nest and run only at their own
 * point, and that the fixed clock holds until its scope ends.
 */
#include "framework/base/fault_injection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "framework/base/local_time.h"

namespace devedu::framework {
namespace {

TEST(FaultInjectionTest, CountedFaultsRunOutThenTheOperationSucceeds) {
  ScopedFault fault(FaultPoint::kRead, EIO, 2);
  EXPECT_EQ(InjectedFault(FaultPoint::kWrite), 0);  // other points untouched
  EXPECT_EQ(InjectedFault(FaultPoint::kRead), EIO);
  EXPECT_EQ(fault.remaining(), 1);
  EXPECT_EQ(InjectedFault(FaultPoint::kRead), EIO);
  EXPECT_EQ(fault.remaining(), 0);
  EXPECT_EQ(InjectedFault(FaultPoint::kRead), 0);
}

TEST(FaultInjectionTest, EndlessFaultsHoldOnEveryThreadUntilTheScopeEnds) {
  {
    ScopedFault fault(FaultPoint::kSync, ENOSPC);
    int seen_elsewhere = 0;
    // The table is process-wide, so a fault set on this thread is seen on another.
    std::thread([&] { seen_elsewhere = InjectedFault(FaultPoint::kSync); }).join();
    EXPECT_EQ(seen_elsewhere, ENOSPC);
    EXPECT_EQ(InjectedFault(FaultPoint::kSync), ENOSPC);
    EXPECT_EQ(fault.remaining(), ScopedFault::kEveryTime);
  }
  EXPECT_EQ(InjectedFault(FaultPoint::kSync), 0);
}

TEST(FaultInjectionTest, InnerScopeRestoresTheOuterFault) {
  ScopedFault outer(FaultPoint::kRename, EBUSY);
  {
    ScopedFault inner(FaultPoint::kRename, EXDEV, 1);
    EXPECT_EQ(InjectedFault(FaultPoint::kRename), EXDEV);
    // The inner fault's single failure is used up. The inner entry replaced the outer one, so no
    // EBUSY shows until the inner scope ends.
    EXPECT_EQ(InjectedFault(FaultPoint::kRename), 0);
  }
  EXPECT_EQ(InjectedFault(FaultPoint::kRename), EBUSY);
}

TEST(FaultInjectionTest, ConcurrentTakersShareACountedFault) {
  ScopedFault fault(FaultPoint::kWrite, EIO, 1000);
  std::atomic<int> taken{0};
  auto take = [&] {
    for (int i = 0; i < 1000; ++i) taken += InjectedFault(FaultPoint::kWrite) == EIO;
  };
  std::thread a(take), b(take);
  a.join();
  b.join();
  // 2000 calls share a count of 1000. The compare-and-swap hands out exactly 1000 failures, with
  // none lost or doubled.
  EXPECT_EQ(taken.load(), 1000);
}

TEST(FaultInjectionTest, AnActionRunsAtItsPointUntilTheScopeEndsThenTheOuterOneAgain) {
  std::string ran;
  {
    ScopedFaultAction outer(FaultPoint::kRead, [&] { ran += 'o'; });
    {
      ScopedFaultAction inner(FaultPoint::kRead, [&] { ran += 'i'; });
      ScopedFault fault(FaultPoint::kRead, EIO, 1);
      EXPECT_EQ(InjectedFault(FaultPoint::kWrite), 0);  // other points untouched
      EXPECT_EQ(InjectedFault(FaultPoint::kRead), EIO);
      EXPECT_EQ(InjectedFault(FaultPoint::kRead), 0);
    }
    InjectedFault(FaultPoint::kRead);
  }
  InjectedFault(FaultPoint::kRead);
  // Tracing the calls: the two kRead calls in the inner scope run 'i' twice (the kWrite call runs
  // no kRead action). Then the restored outer action runs 'o' once, and after both scopes nothing
  // runs.
  EXPECT_EQ(ran, "iio");
}

TEST(FaultInjectionTest, FixedClockHoldsUntilItGoes) {
  {
    ScopedFixedClock clock({1999, 12, 31, 23, 59, 59, 999});
    EXPECT_EQ(Now().year, 1999);
    clock.Set({2000, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(Now().month, 1);
  }
  EXPECT_FALSE(InjectedTime().has_value());
  // This assumes the real clock reads a year after 2000.
  EXPECT_GT(Now().year, 2000);
}

}  // namespace
}  // namespace devedu::framework
