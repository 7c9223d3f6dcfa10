#include "foundation/performance_log_ring.h"

#include <thread>

namespace devedu::foundation {

// One parked line. The guard is held for a few instructions (a test and a
// swap of two strings), so waiting for it spins rather than sleeps; slots
// sit on cache lines of their own so that parkers of neighbouring numbers
// do not slow each other down.
struct alignas(64) ParkingRing::Slot {
  std::atomic<bool> busy{false};
  bool filled = false;
  std::uint64_t number = 0;
  std::string line;
};

namespace {

template <typename SlotType>
class SlotGuard {
 public:
  explicit SlotGuard(SlotType& slot) : slot_(slot) {
    while (slot_.busy.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
  }
  ~SlotGuard() { slot_.busy.store(false, std::memory_order_release); }
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

 private:
  SlotType& slot_;
};

}  // namespace

ParkingRing::ParkingRing() : slots_(new Slot[kSlots]) {}

ParkingRing::~ParkingRing() = default;

bool ParkingRing::TryPark(std::string& line) {
  // A number is taken only while fewer than kSlots lines wait, so the
  // line kSlots numbers earlier has left its slot.
  std::uint64_t number = parked_.load(std::memory_order_relaxed);
  do {
    if (number - drained_.load(std::memory_order_acquire) >= kSlots) return false;
  } while (!parked_.compare_exchange_weak(number, number + 1, std::memory_order_acq_rel,
                                          std::memory_order_relaxed));
  Slot& slot = slots_[number % kSlots];
  std::string stale;  // freed outside the guard
  SlotGuard guard(slot);
  // A later number already here means ours was discarded while we stored it.
  if (slot.filled && slot.number > number) return true;
  stale.swap(slot.line);
  slot.line.swap(line);
  slot.number = number;
  slot.filled = true;
  return true;
}

bool ParkingRing::HasWaiting() const {
  return parked_.load(std::memory_order_acquire) != drained_.load(std::memory_order_relaxed);
}

ParkingRing::Take ParkingRing::TakeLine(std::uint64_t number, std::string& line) {
  Slot& slot = slots_[number % kSlots];
  SlotGuard guard(slot);
  if (!slot.filled || slot.number != number) return Take::kNotYetStored;
  line.swap(slot.line);
  slot.filled = false;
  return Take::kTaken;
}

void ParkingRing::DrainInto(std::string& text) {
  const std::uint64_t parked = parked_.load(std::memory_order_acquire);
  for (std::uint64_t number = drained_.load(std::memory_order_relaxed); number != parked;) {
    std::string line;
    // A parker that has its number stores its line within a few
    // instructions; its number must not be passed before that.
    while (TakeLine(number, line) == Take::kNotYetStored) std::this_thread::yield();
    text.append(line).push_back('\n');
    drained_.store(++number, std::memory_order_release);  // its slot is free again
  }
}

void ParkingRing::Discard() {
  const std::uint64_t parked = parked_.load(std::memory_order_acquire);
  for (std::uint64_t i = 0; i < kSlots; ++i) {
    Slot& slot = slots_[i];
    std::string discarded;
    SlotGuard guard(slot);
    if (slot.filled && slot.number < parked) {
      discarded.swap(slot.line);
      slot.filled = false;
    }
  }
  drained_.store(parked, std::memory_order_release);
}

}  // namespace devedu::foundation
