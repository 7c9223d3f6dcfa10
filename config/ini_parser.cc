// CTQMemoryIni::Analyze: INI text into the document.
#include "config/ini_lines.h"
#include "config/name_lookup.h"
#include "devedu/config.h"

namespace {

// Room for `more` bytes without giving up geometric growth.
void ReserveMore(std::string& text, size_t more) {
  const size_t wanted = text.size() + more;
  if (wanted > text.capacity()) text.reserve(std::max(wanted, 2 * text.capacity()));
}

}  // namespace

// Lines are applied as SetValue and KeyComment would apply them by the
// current key name. The first key of that name is looked up once and then
// kept: keys are only appended while parsing, so the first match of a name,
// once it exists, cannot change.
//
// Keys of one file tend to be alike, so a key's value list is reserved for
// as many values as the previous key line brought: most keys then never
// reallocate it.
bool CTQMemoryIni::Analyze(const char* buffer, int length) {
  class Builder {
   public:
    explicit Builder(CTQMemoryIni& doc) : doc_(doc) {}

    void OnKey(std::string_view name) {
      current_name_.assign(name);
      current_id_ = -1;
      expected_ = added_here_;
      added_here_ = 0;
      doc_.AddKeyName(current_name_);
    }

    void OnValue(std::string_view name, std::string_view value) {
      if (CurrentKey() == -1) current_id_ = static_cast<int>(doc_.AddKeyName(current_name_));
      const auto keyID = static_cast<unsigned>(current_id_);
      const int valueID = doc_.Lookup().FindValue(doc_, keyID, name);
      std::vector<IniValue>& values = doc_.keys[keyID].values;
      if (valueID != -1) {
        doc_.ReplaceStoredText(values[static_cast<size_t>(valueID)].text, value);
        return;
      }
      if (values.capacity() == 0 && expected_ > 1) values.reserve(expected_);
      IniValue added{doc_.StoreText(name), doc_.StoreText(value)};
      values.push_back(added);
      doc_.Lookup().ValueAdded(doc_, keyID);
      ++added_here_;
    }

    void OnComment(std::string_view text) {
      if (doc_.keys.empty()) {
        doc_.headerComments.push_back(doc_.StoreText(text));
      } else if (CurrentKey() != -1) {
        TextRef stored = doc_.StoreText(text);
        doc_.keys[static_cast<size_t>(current_id_)].comments.push_back(stored);
      }
    }

   private:
    int CurrentKey() {
      if (current_id_ == -1) current_id_ = doc_.Lookup().FindKey(doc_, current_name_);
      return current_id_;
    }

    CTQMemoryIni& doc_;
    std::string current_name_;
    int current_id_ = -1;    // first key named current_name_; -1 until one exists
    size_t added_here_ = 0;  // values appended since the last key line
    size_t expected_ = 0;    // values appended after the key line before it
  };

  if (buffer != nullptr && length > 0) {
    // Names, values and comments together are never longer than the text.
    ReserveMore(texts, static_cast<size_t>(length));
    Builder builder(*this);
    devedu::config::ScanIniLines(buffer, static_cast<size_t>(length), builder);
    CompactTextsIfWasteful();
  }
  return !keys.empty();
}
