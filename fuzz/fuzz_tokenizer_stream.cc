// The streaming tokenizer over arbitrary bytes: the first byte picks the
// delimiter kind, the next up to 8 bytes (to a NUL) are the delimiters and a
// separator, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "devedu/tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t mode = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t keys_end = rest.find('\0');
  if (keys_end == std::string::npos || keys_end > 8) keys_end = std::min<size_t>(rest.size(), 8);
  std::string keys = rest.substr(0, keys_end);
  std::string text = rest.substr(std::min(rest.size(), keys_end + 1));
  std::string separator = keys.substr(0, (mode >> 2) % 4);

  CTQTokenizer tokenizer(text.c_str());
  if (mode & 1) {
    tokenizer.SetTokenKey(keys.c_str());
  } else {
    tokenizer.SetTokenKeyForBuilder(keys.c_str());
  }
  std::vector<char> part(text.size() + 1);
  // Every read either moves forward or returns at the end; the bound only
  // guards against an empty separator, which does not move GetDviLeft on.
  for (size_t step = 0; step < 4 * text.size() + 8 && !tokenizer.IsEOS(); ++step) {
    const char* token = (mode & 2) && step % 3 == 0 ? tokenizer.GetDviLeft(separator.c_str())
                                                    : tokenizer.GetToken();
    if (std::strlen(token) > text.size() && text.size() > 0) __builtin_trap();
    if (step % 5 == 4) tokenizer.GetDviLeft(separator.c_str(), part.data());
    CTQTokenizer::Trim(token);
  }
  return 0;
}
