// The PNG decoder on arbitrary bytes: it either rejects them or gives a
// bitmap of a size it allows whose every row can be read and blended.
#include <cstddef>
#include <cstdint>

#include "framework/image/image_decoders.h"
#include "fuzz/fuzz_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDecodedBitmap(devedu::framework::DecodePng(data, size));
  return 0;
}
