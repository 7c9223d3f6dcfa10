/*
 * Keeps one process-wide atomic errno per fault point, which the file and process services read
 * before they act. ScopedFault sets one slot and restores it afterwards.
 */
#include "framework/fault_injection.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace devedu::framework {
namespace {

// Zero-initialised, so each point starts with no fault.
std::array<std::atomic<int>, static_cast<size_t>(FaultPoint::kCount)> faults{};

std::atomic<int>& Slot(FaultPoint point) { return faults[static_cast<size_t>(point)]; }

}  // namespace

int InjectedFault(FaultPoint point) { return Slot(point).load(std::memory_order_relaxed); }

// exchange saves the earlier value, so nested scopes on one point restore the outer fault when
// they end.
ScopedFault::ScopedFault(FaultPoint point, int error)
    : point_(point), previous_(Slot(point).exchange(error)) {}

ScopedFault::~ScopedFault() { Slot(point_).store(previous_); }

}  // namespace devedu::framework
