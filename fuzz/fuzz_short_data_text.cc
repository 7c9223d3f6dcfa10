// TQ_UT_DecryptSD on arbitrary text: whatever it yields is a text that the
// short-data form carries through unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devedu/tq_ut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data),
                         size);  // ends at its first zero for the call
  CString plain;
  TQ_UT_DecryptSD(text.c_str(), plain);
  if (plain.GetLength() > static_cast<int>(size)) std::abort();
  CString stored;
  TQ_UT_EncryptSD(plain, stored);
  CString back;
  TQ_UT_DecryptSD(stored, back);
  if (!(back == plain)) std::abort();
  return 0;
}
