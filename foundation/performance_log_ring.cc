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

void ParkingRing::Park(std::string line) {
  const std::uint64_t number = parked_.fetch_add(1, std::memory_order_acq_rel);
  Slot& slot = slots_[number % kSlots];
  std::uint64_t lost = number;  // the line that goes, if one does
  bool one_lost = false;
  {
    SlotGuard guard(slot);
    if (slot.filled && slot.number > number) {
      one_lost = true;  // a line 1000 numbers later got here first: ours is the older
    } else {
      one_lost = slot.filled;
      lost = slot.number;
      slot.line.swap(line);  // the displaced text is freed outside the guard
      slot.number = number;
      slot.filled = true;
    }
  }
  if (one_lost && lost >= first_kept_.load(std::memory_order_relaxed)) {
    displaced_.fetch_add(1, std::memory_order_relaxed);
  }
}

bool ParkingRing::HasWaiting() const {
  return parked_.load(std::memory_order_acquire) != drained_;
}

ParkingRing::Take ParkingRing::TakeLine(std::uint64_t number, std::string& line) {
  Slot& slot = slots_[number % kSlots];
  SlotGuard guard(slot);
  if (!slot.filled || slot.number < number) return Take::kNotYetStored;
  if (slot.number > number) return Take::kDisplaced;
  line.swap(slot.line);
  slot.filled = false;
  return Take::kTaken;
}

void ParkingRing::DrainInto(std::string& text) {
  const std::uint64_t parked = parked_.load(std::memory_order_acquire);
  for (; drained_ != parked; ++drained_) {
    std::string line;
    Take take;
    // A parker that has its number stores its line within a few
    // instructions; its number must not be passed before that.
    while ((take = TakeLine(drained_, line)) == Take::kNotYetStored) std::this_thread::yield();
    if (take == Take::kTaken) text.append(line).push_back('\n');
  }
}

void ParkingRing::Discard() {
  const std::uint64_t parked = parked_.load(std::memory_order_acquire);
  first_kept_.store(parked, std::memory_order_relaxed);
  for (std::uint64_t i = 0; i < kSlots; ++i) {
    Slot& slot = slots_[i];
    std::string discarded;
    SlotGuard guard(slot);
    if (slot.filled && slot.number < parked) {
      discarded.swap(slot.line);
      slot.filled = false;
    }
  }
  drained_ = parked;
}

}  // namespace devedu::foundation
