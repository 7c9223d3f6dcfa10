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
  // Fetches the key's record along with its name: the caller reads it next.
  int FindKey(const CTQMemoryIni& doc, std::string_view name) {
    return keys.Find(KeyNames{doc}, name, doc.caseInsensitive, doc.keys.data(), sizeof(IniKey));
  }

  int FindValue(const CTQMemoryIni& doc, unsigned keyID, std::string_view name) {
    if (values_.size() < doc.keys.size()) values_.resize(doc.keys.size());
    return values_[keyID].Find(ValueNames{doc, doc.keys[keyID].values}, name, doc.caseInsensitive);
  }

  // Positions after `keyID` move down: the key index is rebuilt on the
  // next lookup, the value indices of the other keys stay valid.
  void KeyErased(unsigned keyID) {
    keys.Reset();
    if (keyID < values_.size()) values_.erase(values_.begin() + keyID);
  }

  void ValueErased(unsigned keyID) {
    if (keyID < values_.size()) values_[keyID].Reset();
  }

 private:
  // The names as FirstMatchIndex reads them.
  struct KeyNames {
    const CTQMemoryIni& doc;
    size_t size() const { return doc.keyNames.size(); }
    size_t capacity() const { return doc.keyNames.capacity(); }
    std::string_view operator[](size_t i) const { return doc.Text(doc.keyNames[i]); }
  };
  struct ValueNames {
    const CTQMemoryIni& doc;
    const std::vector<IniValue>& values;
    size_t size() const { return values.size(); }
    size_t capacity() const { return values.capacity(); }
    std::string_view operator[](size_t i) const { return doc.Text(values[i].name); }
  };

  devedu::config::FirstMatchIndex keys;
  std::vector<devedu::config::FirstMatchIndex> values_;  // by keyID, grown on demand
};

#endif  // DEVEDU_CONFIG_NAME_LOOKUP_H_
