// CTQMemoryIni: counts, names and value reads.
#include "config/number_text.h"
#include "config/secure_scan.h"
#include "devedu/config.h"

using devedu::config::FloatFromText;
using devedu::config::FloatText;
using devedu::config::IntegerFromText;
using devedu::config::IntegerText;

unsigned CTQMemoryIni::NumKeys() const { return static_cast<unsigned>(keys.size()); }
unsigned CTQMemoryIni::GetNumKeys() const { return NumKeys(); }

// Reads keyNames, not keys; an index at or past the count gives an empty string, just as a key
// with the empty name does.
std::string CTQMemoryIni::KeyName(unsigned keyID) const {
  return keyID < keyNames.size() ? std::string(Text(keyNames[keyID])) : std::string();
}
std::string CTQMemoryIni::GetKeyName(unsigned keyID) const { return KeyName(keyID); }

unsigned CTQMemoryIni::NumValues(unsigned keyID) const {
  return keyID < keys.size() ? static_cast<unsigned>(keys[keyID].values.size()) : 0;
}

// Works on the first key matching keyname under the current case mode; with no match the count is
// 0.
unsigned CTQMemoryIni::NumValues(std::string keyname) const {
  int keyID = FindKey(std::move(keyname));
  return keyID == -1 ? 0 : NumValues(static_cast<unsigned>(keyID));
}

unsigned CTQMemoryIni::GetNumValues(unsigned keyID) const { return NumValues(keyID); }
unsigned CTQMemoryIni::GetNumValues(std::string keyname) const {
  return NumValues(std::move(keyname));
}

// Both indices are checked; either one out of range gives an empty name.
std::string CTQMemoryIni::ValueName(unsigned keyID, unsigned valueID) const {
  if (keyID < keys.size() && valueID < keys[keyID].values.size()) {
    return std::string(Text(keys[keyID].values[valueID].name));
  }
  return {};
}

std::string CTQMemoryIni::ValueName(std::string keyname, unsigned valueID) const {
  int keyID = FindKey(std::move(keyname));
  return keyID == -1 ? std::string() : ValueName(static_cast<unsigned>(keyID), valueID);
}

std::string CTQMemoryIni::GetValueName(unsigned keyID, unsigned valueID) const {
  return ValueName(keyID, valueID);
}
std::string CTQMemoryIni::GetValueName(std::string keyname, unsigned valueID) const {
  return ValueName(std::move(keyname), valueID);
}

// A key or value index out of range returns defValue; no lookup by name takes place.
std::string CTQMemoryIni::GetValue(unsigned keyID, unsigned valueID, std::string defValue) const {
  if (keyID < keys.size() && valueID < keys[keyID].values.size()) {
    return std::string(Text(keys[keyID].values[valueID].text));
  }
  return defValue;
}

// defValue is returned only when the key or the value name is not found; a value stored as empty
// text comes back empty.
std::string CTQMemoryIni::GetValue(std::string keyname, std::string valuename,
                                   std::string defValue) const {
  int keyID = FindKey(std::move(keyname));
  if (keyID == -1) return defValue;
  int valueID = FindValue(static_cast<unsigned>(keyID), std::move(valuename));
  if (valueID == -1) return defValue;
  return std::string(
      Text(keys[static_cast<size_t>(keyID)].values[static_cast<size_t>(valueID)].text));
}

// A null pointer stands for an empty string, so a null default gives an empty CString.
CString CTQMemoryIni::GetValue(const char* keyname, const char* valuename,
                               const char* defValue) const {
  auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
  return CString(GetValue(text(keyname), text(valuename), text(defValue)));
}

CString CTQMemoryIni::GetString(const char* keyname, const char* valuename,
                                const char* defValue) const {
  return GetValue(keyname, valuename, defValue);
}

// The default is written as text and parsed back like a stored value, so a missing value yields
// defValue, while a present value that is not a number yields 0, not the default.
int CTQMemoryIni::GetValueI(std::string keyname, std::string valuename, int defValue) const {
  std::string text = GetValue(std::move(keyname), std::move(valuename), IntegerText(defValue));
  return IntegerFromText(text.c_str());
}

int CTQMemoryIni::GetValueI(const char* keyname, const char* valuename, int defValue) const {
  return IntegerFromText(GetValue(keyname, valuename, IntegerText(defValue).c_str()));
}

int CTQMemoryIni::GetInt(const char* keyname, const char* valuename, int defValue) const {
  return GetValueI(keyname, valuename, defValue);
}

double CTQMemoryIni::GetValueF(std::string keyname, std::string valuename, double defValue) const {
  std::string text = GetValue(std::move(keyname), std::move(valuename), FloatText(defValue));
  return FloatFromText(text.c_str());
}

// Returns the stored integer rather than a bool: a value "2" gives 2 and "true" gives 0.
int CTQMemoryIni::GetValueB(std::string keyname, std::string valuename, bool defValue) const {
  return GetValueI(std::move(keyname), std::move(valuename), defValue ? 1 : 0);
}

unsigned CTQMemoryIni::GetValueV(std::string keyname, std::string valuename, const char* format,
                                 void* v1, void* v2, void* v3, void* v4, void* v5, void* v6,
                                 void* v7, void* v8, void* v9, void* v10, void* v11, void* v12,
                                 void* v13, void* v14, void* v15, void* v16) const {
  std::string text = GetValue(std::move(keyname), std::move(valuename), std::string());
  // A missing value and one stored as empty text both return 0 without scanning.
  if (text.empty()) return 0;
  void* const slots[16] = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15, v16};
  // Up to 16 output pointers are handed over; the result is ScanSecure's return value taken as
  // unsigned.
  return static_cast<unsigned>(devedu::config::ScanSecure(text.c_str(), format, slots, 16));
}
