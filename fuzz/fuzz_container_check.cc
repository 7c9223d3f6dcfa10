// CTQCommonCrypto::DecryptData on arbitrary bytes in a buffer of exactly
// their size: it must never read past the end, and what it accepts must be a
// container that writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<BYTE> buffer(data, data + size);
  int payload = -1;
  if (!CTQCommonCrypto::DecryptData(buffer.data(), static_cast<int>(size), &payload)) {
    if (payload != 0) std::abort();
    return 0;
  }
  if (payload != static_cast<int>(size) - 38) std::abort();
  // Enciphering the payload again must give back the input's payload bytes,
  // and the header and Adler-32 checked must be those of the input.
  CTQCommonCrypto::CryptoData(buffer.data() + 30, payload, 1);
  if (std::memcmp(buffer.data(), data, size) != 0) std::abort();
  DWORD adler = 0x00010000;
  TQ_UT_GetAdler32(data, static_cast<int>(size) - 4, &adler);
  if (std::memcmp(&adler, data + size - 4, 4) != 0) std::abort();
  return 0;
}
