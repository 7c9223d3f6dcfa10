// CTQMemoryIni::NameLookup: the name indices behind FindKey and FindValue,
// one over the key names and one per key over its value names.
//
// The document keeps them current in every operation that adds, removes or
// reorders names or switches the case rule, so that lookups only read them:
// a document that nobody changes can be read from many threads at once.
#ifndef DEVEDU_CONFIG_NAME_LOOKUP_H_
#define DEVEDU_CONFIG_NAME_LOOKUP_H_

#include <string_view>
#include <vector>

#include "config/first_match_index.h"
#include "devedu/config.h"

class CTQMemoryIni::NameLookup {
 public:
  // Fetches the key's record along with its name: the caller reads it next.
  int FindKey(const CTQMemoryIni& doc, std::string_view name) const {
    return keys.Find(KeyNames{doc}, name, doc.caseInsensitive, doc.keys.data(), sizeof(IniKey));
  }

  // `keyID` is below the number of keys.
  int FindValue(const CTQMemoryIni& doc, unsigned keyID, std::string_view name) const {
    const ValueNames names{doc, doc.keys[keyID].values};
    if (keyID >= values.size()) {
      return devedu::config::FirstMatchIndex::ScanForFirst(names, name, doc.caseInsensitive);
    }
    return values[keyID].Find(names, name, doc.caseInsensitive);
  }

  // A key was appended (with no values yet).
  void KeyAdded(const CTQMemoryIni& doc) {
    values.resize(doc.keys.size());
    keys.Update(KeyNames{doc}, doc.caseInsensitive);
  }

  // A value was appended to key `keyID`.
  void ValueAdded(const CTQMemoryIni& doc, unsigned keyID) {
    values[keyID].Update(ValueNames{doc, doc.keys[keyID].values}, doc.caseInsensitive);
  }

  // Positions after `keyID` moved down: the key index is rebuilt, the value
  // indices of the other keys stay valid.
  void KeyErased(const CTQMemoryIni& doc, unsigned keyID) {
    if (keyID < values.size()) values.erase(values.begin() + keyID);
    keys.Rebuild(KeyNames{doc}, doc.caseInsensitive);
  }

  void ValueErased(const CTQMemoryIni& doc, unsigned keyID) {
    values[keyID].Rebuild(ValueNames{doc, doc.keys[keyID].values}, doc.caseInsensitive);
  }

  // Every index anew, after the case rule changed.
  void RebuildAll(const CTQMemoryIni& doc) {
    values.resize(doc.keys.size());
    keys.Rebuild(KeyNames{doc}, doc.caseInsensitive);
    for (size_t k = 0; k < values.size(); ++k) {
      values[k].Rebuild(ValueNames{doc, doc.keys[k].values}, doc.caseInsensitive);
    }
  }

  void Clear() {
    keys.Reset();
    values.clear();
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
  std::vector<devedu::config::FirstMatchIndex> values;  // by keyID
};

#endif  // DEVEDU_CONFIG_NAME_LOOKUP_H_
