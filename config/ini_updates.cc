// CTQMemoryIni: value writes, deletion and clearing.
#include <cstdarg>
#include <cstdio>

#include "config/name_lookup.h"
#include "config/number_text.h"
#include "devedu/config.h"

// Replaces the text of an existing value only; an index at or past the counts returns false and
// creates nothing.
bool CTQMemoryIni::SetValue(unsigned keyID, unsigned valueID, std::string value) {
  if (keyID >= keys.size() || valueID >= keys[keyID].values.size()) return false;
  ReplaceStoredText(keys[keyID].values[valueID].text, value);
  CompactTextsIfWasteful();
  return true;
}

// The create flag is ignored: SetValue is always called with true, so a missing key or value is
// added.
bool CTQMemoryIni::SetValueI(std::string keyname, std::string valuename, int value,
                             bool /*create*/) {
  return SetValue(std::move(keyname), std::move(valuename), devedu::config::IntegerText(value),
                  true);
}

bool CTQMemoryIni::SetValueF(std::string keyname, std::string valuename, double value,
                             bool /*create*/) {
  return SetValue(std::move(keyname), std::move(valuename), devedu::config::FloatText(value), true);
}

// create is passed on only to be ignored by SetValueI.
bool CTQMemoryIni::SetValueB(std::string keyname, std::string valuename, bool value, bool create) {
  return SetValueI(std::move(keyname), std::move(valuename), value ? 1 : 0, create);
}

// Formatting goes through a 2048-byte buffer; longer text is cut to 2047
// characters rather than overrunning it. Without a format there is nothing
// to store, and the document stays as it is.
bool CTQMemoryIni::SetValueV(std::string keyname, std::string valuename, const char* format, ...) {
  if (format == nullptr) return false;
  char text[2048];
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // A negative return means formatting failed, and the value is then stored as empty text.
  if (written < 0) text[0] = '\0';
  return SetValue(std::move(keyname), std::move(valuename), text, true);
}

// Both texts are released before the erase so the compaction check counts them. The lookup is told
// after the erase, once later values have moved down one index.
bool CTQMemoryIni::DeleteValue(std::string keyname, std::string valuename) {
  int keyID = FindKey(std::move(keyname));
  if (keyID == -1) return false;
  int valueID = FindValue(static_cast<unsigned>(keyID), std::move(valuename));
  if (valueID == -1) return false;
  std::vector<IniValue>& values = keys[static_cast<size_t>(keyID)].values;
  ReleaseText(values[static_cast<size_t>(valueID)].name);
  ReleaseText(values[static_cast<size_t>(valueID)].text);
  values.erase(values.begin() + valueID);
  Lookup().ValueErased(*this, static_cast<unsigned>(keyID));
  CompactTextsIfWasteful();
  return true;
}

// Only the first key matching keyname goes; keyNames and keys are erased at the same index so they
// stay parallel.
bool CTQMemoryIni::DeleteKey(std::string keyname) {
  int keyID = FindKey(std::move(keyname));
  if (keyID == -1) return false;
  const IniKey& key = keys[static_cast<size_t>(keyID)];
  ReleaseText(keyNames[static_cast<size_t>(keyID)]);
  for (TextRef comment : key.comments) ReleaseText(comment);
  for (const IniValue& value : key.values) {
    ReleaseText(value.name);
    ReleaseText(value.text);
  }
  keyNames.erase(keyNames.begin() + keyID);
  keys.erase(keys.begin() + keyID);
  Lookup().KeyErased(*this, static_cast<unsigned>(keyID));
  CompactTextsIfWasteful();
  return true;
}

// Empties keys, names, comments and the text buffer together, so no TextRef outlives the buffer it
// points into; the path and case mode are left alone.
void CTQMemoryIni::Clear() {
  keys.clear();
  keyNames.clear();
  headerComments.clear();
  texts = std::string();
  releasedBytes = 0;
  Lookup().Clear();
}

void CTQMemoryIni::Erase() { Clear(); }
void CTQMemoryIni::Reset() { Clear(); }
