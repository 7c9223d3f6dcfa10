#include "config/first_match_index.h"

#include "config/name_folding.h"

namespace devedu::config {
namespace {

// Lists this short are scanned; building a table would cost more.
constexpr size_t kShortList = 8;

uint32_t ShortHash(std::string_view name, bool fold) {
  uint64_t hash = HashName(name, fold);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

int ScanForFirst(const std::vector<std::string>& names, std::string_view name, bool fold) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (NamesMatch(names[i], name, fold)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void FirstMatchIndex::Reset() {
  slots_.clear();
  covered_ = 0;
  used_ = 0;
}

int FirstMatchIndex::Find(const std::vector<std::string>& names, std::string_view name,
                          bool fold) {
  if (names.size() < kShortList) return ScanForFirst(names, name, fold);
  CatchUp(names, fold);
  uint32_t hash = ShortHash(name, fold);
  size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.position_plus_one == 0) return -1;
    uint32_t position = slot.position_plus_one - 1;
    if (slot.hash == hash && NamesMatch(names[position], name, fold)) {
      return static_cast<int>(position);
    }
  }
}

void FirstMatchIndex::CatchUp(const std::vector<std::string>& names, bool fold) {
  for (; covered_ < names.size(); ++covered_) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Insert(names, static_cast<uint32_t>(covered_), fold);
  }
}

// Only the first position of each distinct name is kept: a later equal
// name is never what a lookup should answer.
void FirstMatchIndex::Insert(const std::vector<std::string>& names, uint32_t position,
                             bool fold) {
  const std::string& name = names[position];
  uint32_t hash = ShortHash(name, fold);
  size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.position_plus_one == 0) {
      slot = Slot{hash, position + 1};
      ++used_;
      return;
    }
    if (slot.hash == hash && NamesMatch(names[slot.position_plus_one - 1], name, fold)) return;
  }
}

// Doubles the table, moving the occupied slots by their stored hashes.
void FirstMatchIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.position_plus_one == 0) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].position_plus_one != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace devedu::config
