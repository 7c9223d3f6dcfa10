// CTQBase64::base64_decode on arbitrary text: never more than three bytes per
// four characters, and what it decodes encodes to the text it came from, up
// to the point where decoding stopped.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devedu/securefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string bytes = CTQBase64::base64_decode(text);
  if (bytes.size() > size / 4 * 3 + 2) std::abort();
  const std::string again = CTQBase64::base64_encode(
      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
  if (CTQBase64::base64_decode(again) != bytes) std::abort();
  // Whole groups re-encode to the very characters they were decoded from.
  const std::size_t whole = bytes.size() / 3 * 4;
  if (again.compare(0, whole, text, 0, whole) != 0) std::abort();
  return 0;
}
