// CTQBase64 and the portable Base64 engine. Both directions work from tables
// built once: the encoder maps 12 bits to two characters at a time, the
// decoder maps each character of a group of four to its bits in place, with
// a flag bit that marks a character outside the alphabet.
#include <algorithm>
#include <array>
#include <cstring>

#include "devedu/securefile.h"
#include "framework/base/large_pages.h"
#include "securefile/base64_engines.h"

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

std::uint32_t Triple(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
}

size_t EncodePortable(const std::uint8_t* bytes, size_t length, char* out) {
  size_t whole = length - length % 3;
  for (size_t i = 0; i < whole; i += 3, out += 4) EncodeGroup(Triple(bytes + i), out);
  return whole;
}

size_t DecodePortable(const std::uint8_t* text, size_t length, std::uint8_t* out) {
  const auto& position = Decoding().position;
  size_t done = 0;
  for (; length - done >= 4; done += 4, out += 3) {
    const std::uint8_t* in = text + done;
    std::uint32_t group =
        position[0][in[0]] | position[1][in[1]] | position[2][in[2]] | position[3][in[3]];
    if (group & kNotInAlphabet) break;
    out[0] = static_cast<std::uint8_t>(group >> 16);
    out[1] = static_cast<std::uint8_t>(group >> 8);
    out[2] = static_cast<std::uint8_t>(group);
  }
  return done;
}

const Base64Engine& BestEngine() {
  static const Base64Engine engine =
      VectorBase64Engine() ? *VectorBase64Engine() : PortableBase64Engine();
  return engine;
}

}  // namespace

Base64Engine PortableBase64Engine() { return {"portable", EncodePortable, DecodePortable}; }

std::vector<Base64Engine> Base64Engines() {
  std::vector<Base64Engine> engines{PortableBase64Engine()};
  if (const Base64Engine* vector = VectorBase64Engine()) engines.push_back(*vector);
  return engines;
}

// Both directions grow their result a chunk at a time, so the string's
// zero-filling and the codec's writes meet the same memory while it is in
// the cache. The chunks are multiples of every engine's block. A result of
// megabytes asks for large pages first: filling fresh memory otherwise
// costs a page fault per 4 KiB, often more than the coding itself.
constexpr size_t kEncodeChunk = 48 * 1024;  // bytes in, 64 KiB characters out
constexpr size_t kDecodeChunk = 64 * 1024;  // characters in

std::string Base64Encode(const Base64Engine& engine, const std::uint8_t* bytes, size_t length) {
  std::string text;
  text.reserve(4 * ((length + 2) / 3));
  framework::PreferLargePages(text.data(), text.capacity());
  size_t done = 0;
  while (length - done >= 3) {
    size_t chunk = std::min(kEncodeChunk, (length - done) / 3 * 3);
    size_t at = text.size();
    text.append(chunk / 3 * 4, '\0');
    char* out = text.data() + at;
    size_t encoded = engine.encode(bytes + done, chunk, out);
    EncodePortable(bytes + done + encoded, chunk - encoded, out + encoded / 3 * 4);
    done += chunk;
  }
  if (length > done) {
    std::uint32_t group = std::uint32_t{bytes[done]} << 16;
    if (length - done == 2) group |= std::uint32_t{bytes[done + 1]} << 8;
    char last[4];
    EncodeGroup(group, last);
    last[3] = '=';
    if (length - done == 1) last[2] = '=';
    text.append(last, 4);
  }
  return text;
}

std::string Base64Decode(const Base64Engine& engine, const std::string& text) {
  const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
  size_t length = text.size();
  std::string bytes;
  bytes.reserve(length / 4 * 3 + 2);
  framework::PreferLargePages(bytes.data(), bytes.capacity());
  size_t done = 0;
  while (length - done >= 4) {
    size_t chunk = std::min(kDecodeChunk, (length - done) / 4 * 4);
    size_t at = bytes.size();
    bytes.append(chunk / 4 * 3, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data() + at);
    size_t decoded = engine.decode(in + done, chunk, out);
    decoded += DecodePortable(in + done + decoded, chunk - decoded, out + decoded / 4 * 3);
    done += decoded;
    if (decoded < chunk) {
      bytes.resize(at + decoded / 4 * 3);
      break;
    }
  }
  // Decoding stopped in this group or the text ended: the characters of the
  // alphabet before the stop (at most three) give their whole bytes.
  const auto& position = Decoding().position;
  std::uint32_t group = 0;
  size_t count = 0;
  while (done + count < length && count < 3 &&
         !(position[count][in[done + count]] & kNotInAlphabet)) {
    group |= position[count][in[done + count]];
    ++count;
  }
  if (count >= 2) bytes += static_cast<char>(group >> 16);
  if (count == 3) bytes += static_cast<char>(group >> 8);
  return bytes;
}

}  // namespace devedu::securefile

CTQBase64::CTQBase64() = default;
CTQBase64::CTQBase64(const CTQBase64&) = default;
CTQBase64& CTQBase64::operator=(const CTQBase64&) = default;
CTQBase64::~CTQBase64() = default;

std::string CTQBase64::base64_encode(unsigned char const* bytes, unsigned int length) {
  if (!bytes) return {};
  return devedu::securefile::Base64Encode(devedu::securefile::BestEngine(), bytes, length);
}

std::string CTQBase64::base64_decode(std::string const& text) {
  return devedu::securefile::Base64Decode(devedu::securefile::BestEngine(), text);
}
