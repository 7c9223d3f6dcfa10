// Table-driven decoding of 8-bit ANSI text to UTF-16, one character at a
// time. Built once per code page from the system converter, after which a
// character costs one table look-up instead of a converter call; meant for
// hot loops over short texts (search-as-you-type over thousands of names).
//
// Covers code pages whose characters take one or two bytes, as every ANSI
// code page of the platform does. Thread-safe.
#ifndef DEVEDU_FRAMEWORK_BASE_ANSI_DECODER_H_
#define DEVEDU_FRAMEWORK_BASE_ANSI_DECODER_H_

#include <array>
#include <cstdint>
#include <vector>

namespace devedu::framework {

struct DecodedChar {
  char16_t unit;  // '?' for a sequence the code page does not define
  int bytes;      // 1 or 2: the bytes the character takes in the text
};

class AnsiDecoder {
 public:
  // The decoder of the current ANSI code page, built on first use. The
  // reference stays valid for the life of the process.
  static const AnsiDecoder& Current();

  // Decodes the character at `p` (p < end). A lead byte followed by any byte
  // before `end` is one double-byte character, as CharLength counts it; a
  // lead byte at the end stands alone and decodes to '?'.
  DecodedChar Decode(const unsigned char* p, const unsigned char* end) const {
    unsigned char byte = *p;
    if (lead_[byte] && p + 1 < end) return {pairs_[(byte << 8) | p[1]], 2};
    return {singles_[byte], 1};
  }

  // True when `byte` starts a double-byte character.
  bool IsLead(unsigned char byte) const { return lead_[byte]; }

  // When the lead bytes form one range (0x81-0xFE in code page 949), its
  // ends, so that a hot loop can test a byte without a table look-up.
  bool LeadRange(unsigned char& first, unsigned char& last) const {
    first = lead_first_;
    last = lead_last_;
    return lead_range_;
  }

  // Bytes `unit` takes when the text is encoded in this code page: 2 when the
  // code page stores it in two bytes, else 1 (a unit it cannot store is
  // written as '?').
  int EncodedBytes(char16_t unit) const { return encoded_bytes_[unit]; }

  unsigned code_page() const { return code_page_; }

  AnsiDecoder(const AnsiDecoder&) = delete;
  AnsiDecoder& operator=(const AnsiDecoder&) = delete;

 private:
  explicit AnsiDecoder(unsigned code_page);
  void FindLeadRange();

  unsigned code_page_;
  std::array<bool, 256> lead_{};
  bool lead_range_ = false;
  unsigned char lead_first_ = 0;
  unsigned char lead_last_ = 0;
  std::array<char16_t, 256> singles_{};
  std::vector<char16_t> pairs_;              // indexed by lead << 8 | trail
  std::vector<std::uint8_t> encoded_bytes_;  // indexed by UTF-16 unit
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_ANSI_DECODER_H_
