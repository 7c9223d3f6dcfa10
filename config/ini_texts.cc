// CTQMemoryIni: the document's text buffer.
#include <cstdint>
#include <stdexcept>

#include "devedu/config.h"

CTQMemoryIni::TextRef CTQMemoryIni::StoreText(std::string_view text) {
  if (text.size() > UINT32_MAX - texts.size()) {
    throw std::length_error("CTQMemoryIni: more than 4 GiB of text");
  }
  TextRef stored{static_cast<uint32_t>(texts.size()), static_cast<uint32_t>(text.size())};
  texts.append(text);
  return stored;
}

// A text no longer than the old one is written over it in place.
void CTQMemoryIni::ReplaceStoredText(TextRef& ref, std::string_view text) {
  if (text.size() <= ref.length) {
    texts.replace(ref.offset, text.size(), text);
    releasedBytes += ref.length - text.size();
    ref.length = static_cast<uint32_t>(text.size());
  } else {
    ReleaseText(ref);
    ref = StoreText(text);
  }
}

// Copies the live texts into a fresh buffer once the released bytes exceed
// them, so that rewriting a value over and over keeps the buffer bounded
// while each compaction is paid for by as many released bytes.
void CTQMemoryIni::CompactTextsIfWasteful() {
  constexpr size_t kMinimumWaste = 4096;
  if (releasedBytes < kMinimumWaste || releasedBytes < texts.size() - releasedBytes) return;
  std::string packed;
  packed.reserve(texts.size() - releasedBytes);
  auto move = [&](TextRef& ref) {
    const auto offset = static_cast<uint32_t>(packed.size());
    packed.append(texts, ref.offset, ref.length);
    ref.offset = offset;
  };
  for (TextRef& comment : headerComments) move(comment);
  for (size_t k = 0; k < keys.size(); ++k) {
    move(keyNames[k]);
    for (TextRef& comment : keys[k].comments) move(comment);
    for (IniValue& value : keys[k].values) {
      move(value.name);
      move(value.text);
    }
  }
  texts.swap(packed);
  releasedBytes = 0;
}
