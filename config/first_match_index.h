// An index over a list of names that finds the first name matching a given
// one (by the name-matching rule) without scanning the list.
#ifndef DEVEDU_CONFIG_FIRST_MATCH_INDEX_H_
#define DEVEDU_CONFIG_FIRST_MATCH_INDEX_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devedu::config {

// The index follows its list lazily: names appended to the list since the
// last lookup are taken in on the next one, so appending needs no call
// here. Anything else that changes positions or matching (deleting, the
// case switch) must Reset the index. Short lists are scanned directly.
class FirstMatchIndex {
 public:
  void Reset();

  // Position of the first name in `names` matching `name`, or -1.
  int Find(const std::vector<std::string>& names, std::string_view name, bool fold);

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t position_plus_one = 0;  // 0: empty
  };

  void CatchUp(const std::vector<std::string>& names, bool fold);
  void Insert(const std::vector<std::string>& names, uint32_t position, bool fold);
  void Grow();

  std::vector<Slot> slots_;  // open addressing, power-of-two size
  size_t covered_ = 0;       // names[0, covered_) are indexed
  size_t used_ = 0;          // occupied slots
};

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_FIRST_MATCH_INDEX_H_
