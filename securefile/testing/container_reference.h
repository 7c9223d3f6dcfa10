// Test helper: the container format written out from its definition, one
// byte at a time, independently of the library's block passes.
#ifndef DEVEDU_SECUREFILE_TESTING_CONTAINER_REFERENCE_H_
#define DEVEDU_SECUREFILE_TESTING_CONTAINER_REFERENCE_H_

#include <string>

#include "devedu/securefile.h"

namespace devedu::testing {

inline std::string ContainerHeaderText() {
  return std::string(reinterpret_cast<const char*>(ContainerHeader.data()), ContainerHeader.size());
}

// Low byte first: 0x12345678 appends 0x78, 0x56, 0x34, 0x12.
inline void AppendLittleEndian(std::string& bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
}

inline std::string ReferenceContainer(const std::string& plain) {
  static const std::string key = "!Q@a#r$T%u^s&m*o(n)X_e+b[l:2013-2016";
  static const CRC_32 table;
  std::string body = ContainerHeaderText();
  DWORD crc = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    auto byte = static_cast<BYTE>(plain[i]);
    crc = (crc >> 8) ^ table.TableEntry(static_cast<int>((crc ^ byte) & 0xFF));
    // Each plain byte is XORed with the key byte at its index modulo 36 and with the index's low
    // eight bits; byte 40 uses key[4] and 40.
    body += static_cast<char>(byte ^ static_cast<BYTE>(key[i % 36]) ^ (i % 256));
  }
  AppendLittleEndian(body, crc);
  // Running sums modulo 65521 over the header, the enciphered bytes and the CRC, stored with b in
  // the high half and a in the low; a body of one byte 7 gives 0x00080007.
  DWORD a = 0;
  DWORD b = 1;
  for (unsigned char byte : body) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  AppendLittleEndian(body, (b << 16) | a);
  return body;
}

}  // namespace devedu::testing

#endif  // DEVEDU_SECUREFILE_TESTING_CONTAINER_REFERENCE_H_
