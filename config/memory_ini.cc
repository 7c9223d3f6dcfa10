// CTQMemoryIni: construction, copying, name matching and the operations
// that build a document; CTQMemIni, which adds nothing to it.
#include "config/name_folding.h"
#include "config/name_lookup.h"
#include "devedu/config.h"

CTQMemoryIni::CTQMemoryIni() = default;

// Every member is copied as it is; the name indices are copied with the
// names they describe (see LookupHolder).
CTQMemoryIni::CTQMemoryIni(const CTQMemoryIni& other) = default;
CTQMemoryIni& CTQMemoryIni::operator=(const CTQMemoryIni& other) = default;

CTQMemoryIni::~CTQMemoryIni() = default;

void CTQMemoryIni::GetString(std::string /*text*/) {}

// Switching the case rule changes which names match, so every index is
// rebuilt under the new rule.
void CTQMemoryIni::CaseSensitive() {
  if (!caseInsensitive) return;
  caseInsensitive = false;
  Lookup().RebuildAll(*this);
}

void CTQMemoryIni::CaseInsensitive() {
  if (caseInsensitive) return;
  caseInsensitive = true;
  Lookup().RebuildAll(*this);
}

std::string CTQMemoryIni::CheckCase(std::string name) const {
  return devedu::config::FoldName(std::move(name), caseInsensitive);
}

CTQMemoryIni::LookupHolder::LookupHolder() : indices(std::make_unique<NameLookup>()) {}

CTQMemoryIni::LookupHolder::LookupHolder(const LookupHolder& other)
    : indices(std::make_unique<NameLookup>(*other.indices)) {}

// The copy is made before the indices held so far are let go, so a failed
// allocation leaves them as they were.
CTQMemoryIni::LookupHolder& CTQMemoryIni::LookupHolder::operator=(const LookupHolder& other) {
  if (this != &other) indices = std::make_unique<NameLookup>(*other.indices);
  return *this;
}

CTQMemoryIni::LookupHolder::~LookupHolder() = default;

int CTQMemoryIni::FindKey(std::string keyname) const { return Lookup().FindKey(*this, keyname); }

int CTQMemoryIni::FindValue(unsigned keyID, std::string valuename) const {
  if (keyID >= keys.size()) return -1;
  return Lookup().FindValue(*this, keyID, valuename);
}

unsigned CTQMemoryIni::AddKeyName(std::string keyname) {
  keyNames.push_back(StoreText(keyname));
  keys.emplace_back();
  Lookup().KeyAdded(*this);
  return static_cast<unsigned>(keys.size() - 1);
}

bool CTQMemoryIni::SetValue(std::string keyname, std::string valuename, std::string value,
                            bool create) {
  int keyID = FindKey(keyname);
  if (keyID == -1) {
    if (!create) return false;
    keyID = static_cast<int>(AddKeyName(std::move(keyname)));
  }
  int valueID = FindValue(static_cast<unsigned>(keyID), valuename);
  if (valueID == -1) {
    if (!create) return false;
    IniValue added{StoreText(valuename), StoreText(value)};
    keys[static_cast<size_t>(keyID)].values.push_back(added);
    Lookup().ValueAdded(*this, static_cast<unsigned>(keyID));
  } else {
    ReplaceStoredText(keys[static_cast<size_t>(keyID)].values[static_cast<size_t>(valueID)].text,
                      value);
    CompactTextsIfWasteful();
  }
  return true;
}

void CTQMemoryIni::HeaderComment(std::string comment) {
  headerComments.push_back(StoreText(comment));
}

bool CTQMemoryIni::KeyComment(unsigned keyID, std::string comment) {
  if (keyID >= keys.size()) return false;
  TextRef stored = StoreText(comment);
  keys[keyID].comments.push_back(stored);
  return true;
}

bool CTQMemoryIni::KeyComment(std::string keyname, std::string comment) {
  int keyID = FindKey(keyname);
  if (keyID == -1) return false;
  return KeyComment(static_cast<unsigned>(keyID), std::move(comment));
}

CTQMemIni::CTQMemIni() = default;
CTQMemIni::CTQMemIni(const CTQMemIni& other) = default;
CTQMemIni& CTQMemIni::operator=(const CTQMemIni& other) = default;
CTQMemIni::~CTQMemIni() = default;
