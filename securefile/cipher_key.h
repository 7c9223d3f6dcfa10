// A key of the library's byte ciphers with its keystreams laid out ahead, so
// that enciphering is one exclusive-or pass over whole vectors. The
// keystreams repeat after a period that is a multiple of both the key length
// and 256, so any start position maps into one stored period.
#ifndef DEVEDU_SECUREFILE_CIPHER_KEY_H_
#define DEVEDU_SECUREFILE_CIPHER_KEY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace devedu::securefile {

class CipherKey {
 public:
  // Keys of 1 to kMaxLength bytes.
  static constexpr size_t kMaxLength = 256;
  explicit CipherKey(std::span<const std::uint8_t> key);

  std::span<const std::uint8_t> bytes() const { return key_; }

  // b[i] ^= key[(start + i) mod length]: the text and short-data ciphers.
  void Apply(std::uint8_t* data, size_t length, size_t start = 0) const;

  // b[i] ^= key[(start + i) mod length] ^ ((start + i) mod 256): the
  // container cipher, whose positions count from the payload's first byte.
  void ApplyWithCounter(std::uint8_t* data, size_t length, size_t start = 0) const;

 private:
  void ApplyPad(const std::vector<std::uint8_t>& pad, std::uint8_t* data, size_t length,
                size_t start) const;

  std::vector<std::uint8_t> key_;
  size_t period_;
  // Two periods of each keystream, so a run of up to one period from any
  // start inside the first is contiguous.
  std::vector<std::uint8_t> key_pad_;
  std::vector<std::uint8_t> counter_pad_;
};

// data[i] ^= pad[i] for `length` bytes, with the widest vectors this
// processor has.
void XorBytes(std::uint8_t* data, const std::uint8_t* pad, size_t length);

// The keys in force (see the settings in securefile.h). A caller keeps the
// key it took for the whole of one operation.
std::shared_ptr<const CipherKey> ContainerKey();
std::shared_ptr<const CipherKey> ShortDataKey();

}  // namespace devedu::securefile

#endif  // DEVEDU_SECUREFILE_CIPHER_KEY_H_
