#include "config/first_match_index.h"

namespace devedu::config {

void FirstMatchIndex::Allocate(size_t expected) {
  size_t size = 32;
  while (size < 2 * expected) size *= 2;
  slots_.assign(size, Slot{});
}

// Doubles the table, moving the occupied slots by their stored hashes.
void FirstMatchIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.size() * 2, Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.position_plus_one == 0) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].position_plus_one != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace devedu::config
