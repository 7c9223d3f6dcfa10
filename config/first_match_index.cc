#include "config/first_match_index.h"

namespace devedu::config {

void FirstMatchIndex::Allocate(size_t expected) {
  size_t size = 32;
  while (size < 2 * expected) size *= 2;
  slots_.assign(size, Slot{});
}

// Doubles the table, moving the occupied slots by their stored hashes. The
// old table stays in place until the new one is complete.
void FirstMatchIndex::Grow() {
  std::vector<Slot> grown(slots_.size() * 2, Slot{});
  const size_t mask = grown.size() - 1;
  for (const Slot& slot : slots_) {
    if (slot.position_plus_one == 0) continue;
    size_t i = slot.hash & mask;
    while (grown[i].position_plus_one != 0) i = (i + 1) & mask;
    grown[i] = slot;
  }
  slots_.swap(grown);
}

}  // namespace devedu::config
