// CTQBase64: Base64 with the RFC 4648 alphabet. Both directions work from
// tables built once: the encoder maps 12 bits to two characters at a time,
// the decoder maps each character of a group of four to its bits in place,
// with a flag bit that marks a character outside the alphabet.
#include <array>
#include <cstring>

#include "devedu/securefile.h"

namespace devedu::securefile {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint32_t kNotInAlphabet = 1u << 24;

struct EncodeTable {
  std::array<char, 2 * 4096> pairs;
  EncodeTable() {
    for (int bits = 0; bits < 4096; ++bits) {
      pairs[2 * bits] = kAlphabet[bits >> 6];
      pairs[2 * bits + 1] = kAlphabet[bits & 63];
    }
  }
};

// position[k][c]: the six bits of character c shifted to position k of a
// group of four, or kNotInAlphabet.
struct DecodeTable {
  std::array<std::array<std::uint32_t, 256>, 4> position;
  DecodeTable() {
    for (auto& row : position) row.fill(kNotInAlphabet);
    for (std::uint32_t value = 0; value < 64; ++value) {
      auto ch = static_cast<unsigned char>(kAlphabet[value]);
      for (int k = 0; k < 4; ++k) position[k][ch] = value << (18 - 6 * k);
    }
  }
};

const EncodeTable& Encoding() {
  static const EncodeTable table;
  return table;
}

const DecodeTable& Decoding() {
  static const DecodeTable table;
  return table;
}

// Four characters for the 24 bits of `group`.
void EncodeGroup(std::uint32_t group, char* out) {
  const char* pairs = Encoding().pairs.data();
  std::memcpy(out, pairs + 2 * (group >> 12), 2);
  std::memcpy(out + 2, pairs + 2 * (group & 0xFFF), 2);
}

}  // namespace
}  // namespace devedu::securefile

using devedu::securefile::Decoding;
using devedu::securefile::EncodeGroup;

CTQBase64::CTQBase64() = default;
CTQBase64::CTQBase64(const CTQBase64&) = default;
CTQBase64& CTQBase64::operator=(const CTQBase64&) = default;
CTQBase64::~CTQBase64() = default;

std::string CTQBase64::base64_encode(unsigned char const* bytes, unsigned int length) {
  std::string text(4 * ((static_cast<size_t>(length) + 2) / 3), '\0');
  char* out = text.data();
  size_t whole = length - length % 3;
  for (size_t i = 0; i < whole; i += 3, out += 4) {
    EncodeGroup((std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2], out);
  }
  if (length % 3 != 0) {
    std::uint32_t group = std::uint32_t{bytes[whole]} << 16;
    if (length % 3 == 2) group |= std::uint32_t{bytes[whole + 1]} << 8;
    EncodeGroup(group, out);
    out[3] = '=';
    if (length % 3 == 1) out[2] = '=';
  }
  return text;
}

std::string CTQBase64::base64_decode(std::string const& text) {
  const auto& position = Decoding().position;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  size_t left = text.size();
  std::string bytes(left / 4 * 3 + 2, '\0');
  char* out = bytes.data();
  // Whole groups of four characters of the alphabet.
  for (; left >= 4; in += 4, left -= 4, out += 3) {
    std::uint32_t group = position[0][in[0]] | position[1][in[1]] | position[2][in[2]] | position[3][in[3]];
    if (group & devedu::securefile::kNotInAlphabet) break;
    out[0] = static_cast<char>(group >> 16);
    out[1] = static_cast<char>(group >> 8);
    out[2] = static_cast<char>(group);
  }
  // Decoding stopped in this group or the text ended: the characters of the
  // alphabet before the stop (at most three) give their whole bytes.
  std::uint32_t group = 0;
  size_t count = 0;
  while (count < left && count < 3 && !(position[count][in[count]] & devedu::securefile::kNotInAlphabet)) {
    group |= position[count][in[count]];
    ++count;
  }
  if (count >= 2) *out++ = static_cast<char>(group >> 16);
  if (count == 3) *out++ = static_cast<char>(group >> 8);
  bytes.resize(static_cast<size_t>(out - bytes.data()));
  return bytes;
}
