// StringToBinary on any bytes, odd lengths included, and the round trip of
// BinaryToString.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "devedu/text_conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  int n = -1;
  BYTE* bytes = StringToBinary(text, n);
  // The decoded length must be half the text's length, rounded down, so an odd trailing character
  // is dropped: 5 input bytes must give n == 2.
  if (bytes == nullptr || n != static_cast<int>(size / 2)) std::abort();
  std::free(bytes);

  const CString encoded = BinaryToString(data, static_cast<int>(size));
  // Decoding the encoded text must return every input byte unchanged; an empty input must still
  // give a non-null buffer with n == 0, and the byte comparison is then skipped.
  bytes = StringToBinary(encoded, n);
  if (bytes == nullptr || n != static_cast<int>(size) ||
      (n > 0 && std::memcmp(bytes, data, size) != 0)) {
    std::abort();
  }
  std::free(bytes);
  return 0;
}
