// CTQMemoryIni: construction, copying, name matching and the operations
// that build a document; CTQMemIni, which adds nothing to it.
#include "config/name_folding.h"
#include "config/name_lookup.h"
#include "devedu/config.h"

CTQMemoryIni::CTQMemoryIni() = default;

// Every member is copied as it is; the name indices see to themselves (see
// LookupCache).
CTQMemoryIni::CTQMemoryIni(const CTQMemoryIni& other) = default;
CTQMemoryIni& CTQMemoryIni::operator=(const CTQMemoryIni& other) = default;

CTQMemoryIni::~CTQMemoryIni() = default;

void CTQMemoryIni::GetString(std::string /*text*/) {}

void CTQMemoryIni::CaseSensitive() {
  if (caseInsensitive) ForgetLookup();
  caseInsensitive = false;
}

void CTQMemoryIni::CaseInsensitive() {
  if (!caseInsensitive) ForgetLookup();
  caseInsensitive = true;
}

std::string CTQMemoryIni::CheckCase(std::string name) const {
  return devedu::config::FoldName(std::move(name), caseInsensitive);
}

CTQMemoryIni::LookupCache::LookupCache() = default;

// A copy starts empty; an assignment drops the indices of the contents
// being replaced, except when a document is assigned to itself.
CTQMemoryIni::LookupCache::LookupCache(const LookupCache& /*other*/) {}

CTQMemoryIni::LookupCache& CTQMemoryIni::LookupCache::operator=(const LookupCache& other) {
  if (this != &other) Reset();
  return *this;
}

CTQMemoryIni::LookupCache::~LookupCache() = default;

CTQMemoryIni::NameLookup& CTQMemoryIni::LookupCache::Get() {
  if (!indices) indices = std::make_unique<NameLookup>();
  return *indices;
}

void CTQMemoryIni::LookupCache::Reset() { indices.reset(); }

CTQMemoryIni::NameLookup& CTQMemoryIni::Lookup() const { return lookup.Get(); }

void CTQMemoryIni::ForgetLookup() { lookup.Reset(); }

int CTQMemoryIni::FindKey(std::string keyname) const { return Lookup().FindKey(*this, keyname); }

int CTQMemoryIni::FindValue(unsigned keyID, std::string valuename) const {
  if (keyID >= keys.size()) return -1;
  return Lookup().FindValue(*this, keyID, valuename);
}

unsigned CTQMemoryIni::AddKeyName(std::string keyname) {
  keyNames.push_back(StoreText(keyname));
  keys.emplace_back();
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
  } else {
    ReplaceText(keys[static_cast<size_t>(keyID)].values[static_cast<size_t>(valueID)].text, value);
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
