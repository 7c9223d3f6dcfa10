// Any bytes parsed with Analyze, written in the file layout and parsed again
// give the same document: a document built by the parser always stays
// within the writer's agreement rules (its names hold no line breaks or
// NULs, its values no outer blanks, and a repeated key line only ever adds
// an empty key). The first byte picks the case rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/ini_text.h"
#include "devedu/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  const bool case_sensitive = (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  CTQMemoryIni doc;
  if (case_sensitive) doc.CaseSensitive();
  const bool has_keys = doc.Analyze(text.data(), static_cast<int>(text.size()));
  if (has_keys != (doc.NumKeys() > 0)) std::abort();

  const std::string written = devedu::config::FormatIniText(doc);
  CTQMemoryIni back;
  if (case_sensitive) back.CaseSensitive();
  if (back.Analyze(written.data(), static_cast<int>(written.size())) != has_keys) std::abort();
  if (devedu::config::FormatIniText(back) != written) std::abort();
  if (back.NumKeys() != doc.NumKeys() || back.NumHeaderComments() != doc.NumHeaderComments()) {
    std::abort();
  }
  // Every value is found by its names, as the first match.
  for (unsigned key = 0; key < doc.NumKeys(); ++key) {
    const int first = doc.FindKey(doc.KeyName(key));
    if (first < 0 || static_cast<unsigned>(first) > key) std::abort();
    for (unsigned value = 0; value < doc.NumValues(key); ++value) {
      if (doc.FindValue(key, doc.ValueName(key, value)) != static_cast<int>(value)) std::abort();
    }
  }
  return 0;
}
