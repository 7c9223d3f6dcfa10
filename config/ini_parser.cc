// CTQMemoryIni::Analyze: INI text into the document.
#include "config/ini_lines.h"
#include "config/name_lookup.h"
#include "devedu/config.h"

// Lines are applied as SetValue and KeyComment would apply them by the
// current key name. The first key of that name is looked up once and then
// kept: keys are only appended while parsing, so the first match of a name,
// once it exists, cannot change.
bool CTQMemoryIni::Analyze(const char* buffer, int length) {
  struct Builder {
    CTQMemoryIni& doc;
    std::string current_name;
    int current_id = -1;  // first key named current_name; -1 until one exists

    int CurrentKey() {
      if (current_id == -1) {
        current_id = doc.Lookup().FindKey(doc.keyNames, current_name, doc.caseInsensitive);
      }
      return current_id;
    }

    void OnKey(std::string_view name) {
      current_name.assign(name);
      current_id = -1;
      doc.AddKeyName(current_name);
    }

    void OnValue(std::string_view name, std::string_view value) {
      if (CurrentKey() == -1) current_id = static_cast<int>(doc.AddKeyName(current_name));
      const auto keyID = static_cast<unsigned>(current_id);
      IniKey& key = doc.keys[keyID];
      int valueID =
          doc.Lookup().FindValue(keyID, doc.keys.size(), key.valueNames, name, doc.caseInsensitive);
      if (valueID == -1) {
        key.valueNames.emplace_back(name);
        key.values.emplace_back(value);
      } else {
        key.values[static_cast<size_t>(valueID)].assign(value);
      }
    }

    void OnComment(std::string_view text) {
      if (doc.keys.empty()) {
        doc.headerComments.emplace_back(text);
      } else if (CurrentKey() != -1) {
        doc.keys[static_cast<size_t>(current_id)].comments.emplace_back(text);
      }
    }
  };

  if (buffer != nullptr && length > 0) {
    Builder builder{*this, {}, -1};
    devedu::config::ScanIniLines(buffer, static_cast<size_t>(length), builder);
  }
  return !keys.empty();
}
