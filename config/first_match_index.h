// An index over a list of names that finds the first name matching a given
// one (by the name-matching rule) without scanning the list.
#ifndef DEVEDU_CONFIG_FIRST_MATCH_INDEX_H_
#define DEVEDU_CONFIG_FIRST_MATCH_INDEX_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "config/name_folding.h"

namespace devedu::config {

// `Names` is any list view with size(), capacity() and operator[] giving a
// std::string_view.
//
// The owner of the list keeps the index current: after appending names it
// calls Update, after anything else that changes positions or matching
// (deleting, the case switch) it calls Rebuild. Find only reads, so any
// number of threads may look names up at once while nobody changes the
// list. Short lists have no table and are scanned directly.
class FirstMatchIndex {
 public:
  void Reset() {
    slots_.clear();
    covered_ = 0;
    used_ = 0;
  }

  // Takes in the names appended since the last call. A list gets its table
  // once it is no longer short.
  template <typename Names>
  void Update(const Names& names, bool fold) {
    if (names.size() < kShortList) return;
    if (slots_.empty()) Allocate(names.capacity());
    for (; covered_ < names.size(); ++covered_) {
      if ((used_ + 1) * 2 > slots_.size()) Grow();
      Insert(names, static_cast<uint32_t>(covered_), fold);
    }
  }

  template <typename Names>
  void Rebuild(const Names& names, bool fold) {
    Reset();
    Update(names, fold);
  }

  // Position of the first name in `names` matching `name`, or -1. With a
  // `companion`, the record at companion + position * record_size is
  // fetched as soon as a candidate is seen, so that a record the caller
  // reads next arrives while the name is compared. A list the table does
  // not cover wholly (its owner missed an Update) is scanned.
  template <typename Names>
  int Find(const Names& names, std::string_view name, bool fold, const void* companion = nullptr,
           size_t record_size = 0) const {
    if (names.size() < kShortList || covered_ != names.size()) {
      return ScanForFirst(names, name, fold);
    }
    const uint32_t hash = ShortHash(name, fold);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot slot = slots_[i];
      if (slot.position_plus_one == 0) return -1;
      if (slot.hash != hash) continue;
      const uint32_t position = slot.position_plus_one - 1;
      if (companion != nullptr) {
        __builtin_prefetch(static_cast<const char*>(companion) + position * record_size);
      }
      if (NamesMatch(names[position], name, fold)) return static_cast<int>(position);
    }
  }

  // The first match by a plain scan, as for a short list.
  template <typename Names>
  static int ScanForFirst(const Names& names, std::string_view name, bool fold) {
    const size_t words = (name.size() + 7) / 8;
    if (!fold || words > kFoldedQueryWords) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (NamesMatch(names[i], name, fold)) return static_cast<int>(i);
      }
      return -1;
    }
    uint64_t query[kFoldedQueryWords];
    for (size_t w = 0; w < words; ++w) query[w] = FoldWord(LoadWord(name, w * 8));
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string_view candidate = names[i];
      if (candidate.size() != name.size()) continue;
      size_t w = 0;
      while (w < words && FoldWord(LoadWord(candidate, w * 8)) == query[w]) ++w;
      if (w == words) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t position_plus_one = 0;  // 0: empty
  };

  // Lists this short are scanned; a table would cost more than it saves.
  static constexpr size_t kShortList = 32;
  // Names up to this many words are folded once before a scan.
  static constexpr size_t kFoldedQueryWords = 4;

  static uint32_t ShortHash(std::string_view name, bool fold) {
    const uint64_t hash = HashName(name, fold);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
  }

  // Only the first position of each distinct name is kept: a later equal
  // name is never what a lookup should answer.
  template <typename Names>
  void Insert(const Names& names, uint32_t position, bool fold) {
    const std::string_view name = names[position];
    const uint32_t hash = ShortHash(name, fold);
    const size_t mask = slots_.size() - 1;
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

  // A table for a list reserved to `expected` names, at most half full.
  void Allocate(size_t expected);
  void Grow();

  std::vector<Slot> slots_;  // open addressing, power-of-two size
  size_t covered_ = 0;       // names [0, covered_) are indexed
  size_t used_ = 0;          // occupied slots
};

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_FIRST_MATCH_INDEX_H_
