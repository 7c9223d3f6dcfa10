/*
 * Keeps a process-wide table, indexed by FaultPoint, of injected errors, of optional actions and
 * of a fixed clock, all read by framework services before they call the system. Each fault entry
 * is one atomic word holding the error and its remaining count, so InjectedFault can use up a
 * counted fault with compare-and-swap while other threads read it. InjectedFault first runs any
 * action set for the point, then hands out the error. The scoped classes swap their value into the
 * table on construction and put back the one they replaced on destruction, so nested scopes must
 * end in reverse order.
 */
#include "framework/base/fault_injection.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>

namespace devedu::framework {
namespace {

// An entry packs the error and the times left into one word, so that a
// thread taking a fault and the test clearing it never see half of either.
// The times left are 0 for no fault and -1 for an endless one.
using Entry = std::uint64_t;

// For example, Pack(5, -1) puts 5 in the high word and all ones in the low word, and TimesOf then
// reads the low word back as -1.
constexpr Entry Pack(int error, int times) {
  return (Entry{static_cast<std::uint32_t>(error)} << 32) | static_cast<std::uint32_t>(times);
}
constexpr int ErrorOf(Entry entry) { return static_cast<int>(entry >> 32); }
constexpr int TimesOf(Entry entry) { return static_cast<int>(static_cast<std::uint32_t>(entry)); }

// Zero-initialised, so every point starts with times 0: no fault.
std::array<std::atomic<Entry>, static_cast<size_t>(FaultPoint::kCount)> entries{};

std::atomic<Entry>& EntryOf(FaultPoint point) { return entries[static_cast<size_t>(point)]; }

using Action = const std::function<void()>*;
// Null means no action. A non-null entry points at the std::function owned by the live
// ScopedFaultAction.
std::array<std::atomic<Action>, static_cast<size_t>(FaultPoint::kCount)> actions{};

std::atomic<Action>& ActionOf(FaultPoint point) { return actions[static_cast<size_t>(point)]; }

struct FixedClock {
  std::atomic<bool> set{false};
  std::mutex mutex;
  LocalTime time;
};

FixedClock& TheClock() {
  // The clock is never destroyed.
  static FixedClock* clock = new FixedClock;
  return *clock;
}

}  // namespace

int InjectedFault(FaultPoint point) {
  // The action runs before the entry is read, so it acts just before the operation whose fault is
  // decided next.
  if (Action action = ActionOf(point).load(std::memory_order_acquire)) (*action)();
  std::atomic<Entry>& slot = EntryOf(point);
  Entry entry = slot.load(std::memory_order_relaxed);
  // Times 0 returns no fault. A negative count (endless) leaves the entry as it is and returns the
  // error without a swap. A positive count is swapped for one less, and the last use clears the
  // error too: (E,2) becomes (E,1), then (E,1) becomes 0. If another thread changed the entry
  // first, compare_exchange_weak reloads it and the loop retries, so each counted failure goes to
  // exactly one caller.
  while (TimesOf(entry) != 0) {
    const int times = TimesOf(entry);
    const Entry next = times < 0 ? entry : Pack(times == 1 ? 0 : ErrorOf(entry), times - 1);
    if (next == entry || slot.compare_exchange_weak(entry, next)) return ErrorOf(entry);
  }
  return 0;
}

ScopedFault::ScopedFault(FaultPoint point, int error, int times) : point_(point) {
  // A count of 0 stores a plain 0, so no stale error lingers. The entry replaced is kept so the
  // destructor can restore it, whether it was an outer fault or none.
  Entry previous = EntryOf(point).exchange(times == 0 ? 0 : Pack(error, times));
  previous_error_ = ErrorOf(previous);
  previous_times_ = TimesOf(previous);
}

// Restores the outer entry as it stood when this scope began, even if the outer one was counted.
ScopedFault::~ScopedFault() { EntryOf(point_).store(Pack(previous_error_, previous_times_)); }

int ScopedFault::remaining() const { return TimesOf(EntryOf(point_).load()); }

ScopedFaultAction::ScopedFaultAction(FaultPoint point, std::function<void()> action)
    : point_(point), action_(std::move(action)) {
  // Publishes the address of its own member. The class cannot be copied, so the address stays
  // valid for as long as the object lives.
  previous_ = ActionOf(point).exchange(&action_, std::memory_order_acq_rel);
}

ScopedFaultAction::~ScopedFaultAction() {
  ActionOf(point_).store(previous_, std::memory_order_release);
}

std::optional<LocalTime> InjectedTime() {
  FixedClock& clock = TheClock();
  // When no clock is fixed, this returns without taking the lock. The acquire load pairs with the
  // release store in Set.
  if (!clock.set.load(std::memory_order_acquire)) return std::nullopt;
  std::lock_guard lock(clock.mutex);
  return clock.time;
}

ScopedFixedClock::ScopedFixedClock(const LocalTime& time) { Set(time); }

// Only the flag is cleared; the stored time stays behind but is no longer read.
ScopedFixedClock::~ScopedFixedClock() { TheClock().set.store(false, std::memory_order_release); }

void ScopedFixedClock::Set(const LocalTime& time) {
  FixedClock& clock = TheClock();
  std::lock_guard lock(clock.mutex);
  // The time is written before the flag is published, and readers that see the flag read the time
  // under the same lock.
  clock.time = time;
  clock.set.store(true, std::memory_order_release);
}

}  // namespace devedu::framework
