// CTQMemoryIni::NameLookup: the name indices behind FindKey and FindValue,
// one over the key names and one per key over its value names.
#ifndef DEVEDU_CONFIG_NAME_LOOKUP_H_
#define DEVEDU_CONFIG_NAME_LOOKUP_H_

#include <string>
#include <string_view>
#include <vector>

#include "config/first_match_index.h"
#include "devedu/config.h"

class CTQMemoryIni::NameLookup {
 public:
  int FindKey(const std::vector<std::string>& keyNames, std::string_view name, bool fold) {
    return keys_.Find(keyNames, name, fold);
  }

  int FindValue(unsigned keyID, size_t keyCount, const std::vector<std::string>& valueNames,
                std::string_view name, bool fold) {
    if (values_.size() < keyCount) values_.resize(keyCount);
    return values_[keyID].Find(valueNames, name, fold);
  }

  // Positions after `keyID` move down: the key index is rebuilt on the
  // next lookup, the value indices of the other keys stay valid.
  void KeyErased(unsigned keyID) {
    keys_.Reset();
    if (keyID < values_.size()) values_.erase(values_.begin() + keyID);
  }

  void ValueErased(unsigned keyID) {
    if (keyID < values_.size()) values_[keyID].Reset();
  }

 private:
  devedu::config::FirstMatchIndex keys_;
  std::vector<devedu::config::FirstMatchIndex> values_;  // by keyID, grown on demand
};

#endif  // DEVEDU_CONFIG_NAME_LOOKUP_H_
