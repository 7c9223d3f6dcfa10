// The engines behind CTQBase64: the portable table-driven codec, and vector
// block codecs chosen at run time that handle the bulk of long texts and
// leave the rest to the portable one.
#ifndef DEVEDU_SECUREFILE_BASE64_ENGINES_H_
#define DEVEDU_SECUREFILE_BASE64_ENGINES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace devedu::securefile {

// Encodes whole groups of three bytes from the start of `bytes` (as many as
// the engine takes at once) into four characters each; returns the number of
// bytes consumed, a multiple of 3.
using Base64BlockEncoder = size_t (*)(const std::uint8_t* bytes, size_t length, char* out);

// Decodes whole groups of four characters of the alphabet from the start of
// `text` into three bytes each and stops before the first group holding any
// other character (or when too little is left for the engine); returns the
// number of characters consumed, a multiple of 4.
using Base64BlockDecoder = size_t (*)(const std::uint8_t* text, size_t length, std::uint8_t* out);

struct Base64Engine {
  const char* name;
  Base64BlockEncoder encode;
  Base64BlockDecoder decode;
};

// The portable engine (it takes everything it can) and the vector engine
// this processor can run, if any.
Base64Engine PortableBase64Engine();
const Base64Engine* VectorBase64Engine();

// Every engine this processor can run, the portable one first.
std::vector<Base64Engine> Base64Engines();

// The whole codec with `engine` for the bulk: CTQBase64 with the fastest
// engine, tests with each.
std::string Base64Encode(const Base64Engine& engine, const std::uint8_t* bytes, size_t length);
std::string Base64Decode(const Base64Engine& engine, const std::string& text);

}  // namespace devedu::securefile

#endif  // DEVEDU_SECUREFILE_BASE64_ENGINES_H_
