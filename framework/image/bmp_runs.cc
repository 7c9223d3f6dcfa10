// Walking the run-length streams of BMP files.
#include "framework/image/bmp_runs.h"

#include <algorithm>

namespace devedu::framework {
namespace {

constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

// The `i`th index of a run of packed indexes: each byte holds one 8-bit
// index, or two 4-bit ones, the high nibble first.
std::uint8_t IndexAt(const std::uint8_t* packed, int bits, std::size_t i) {
  if (bits == 8) return packed[i];
  const std::uint8_t byte = packed[i / 2];
  return i % 2 == 0 ? static_cast<std::uint8_t>(byte >> 4) : static_cast<std::uint8_t>(byte & 0xF);
}

class Walker {
 public:
  Walker(const std::uint8_t* stream, std::size_t size, int bits, std::int32_t width,
         std::int32_t height, RunSink& sink)
      : stream_(stream), size_(size), bits_(bits), width_(width), height_(height), sink_(sink) {}

  bool Walk() {
    while (y_ < height_) {
      if (!Has(2)) return false;
      const std::uint8_t count = stream_[at_];
      const std::uint8_t value = stream_[at_ + 1];
      at_ += 2;
      bool going = true;
      if (count > 0) {
        // An encoded run repeats one byte: one index, or two alternating.
        going = PutRun(count, [&](std::int64_t i) {
          return bits_ == 8 ? value : IndexAt(&value, 4, static_cast<std::size_t>(i % 2));
        });
      } else if (value == kEndOfLine) {
        x_ = 0;
        ++y_;
      } else if (value == kEndOfBitmap) {
        return true;
      } else if (value == kDelta) {
        if (!Has(2)) return false;
        x_ += stream_[at_];
        y_ += stream_[at_ + 1];
        at_ += 2;
      } else {
        going = Absolute(value);
      }
      if (!going) return false;
    }
    return true;
  }

 private:
  bool Has(std::size_t bytes) const { return size_ - at_ >= bytes; }

  // `count` pixels from the cursor, the `i`th of index `index_of(i)`;
  // those past the row's end are dropped.
  template <typename IndexOf>
  bool PutRun(std::int64_t count, IndexOf index_of) {
    const std::int64_t inside = std::clamp<std::int64_t>(width_ - x_, 0, count);
    for (std::int64_t i = 0; i < inside; ++i) {
      if (!sink_.Put(static_cast<std::int32_t>(x_ + i), static_cast<std::int32_t>(y_), index_of(i)))
        return false;
    }
    x_ += count;
    return true;
  }

  // An absolute run of `count` packed indexes, padded to two bytes.
  bool Absolute(std::uint8_t count) {
    const std::size_t bytes = bits_ == 8 ? count : (count + 1u) / 2;
    if (!Has(bytes)) return false;
    const std::uint8_t* packed = stream_ + at_;
    at_ += std::min(bytes + bytes % 2, size_ - at_);
    return PutRun(
        count, [&](std::int64_t i) { return IndexAt(packed, bits_, static_cast<std::size_t>(i)); });
  }

  const std::uint8_t* stream_;
  std::size_t size_;
  int bits_;
  std::int64_t width_;
  std::int64_t height_;
  RunSink& sink_;
  std::size_t at_ = 0;
  std::int64_t x_ = 0;
  std::int64_t y_ = 0;
};

}  // namespace

bool WalkRuns(const std::uint8_t* stream, std::size_t size, int bits, std::int32_t width,
              std::int32_t height, RunSink& sink) {
  return Walker(stream, size, bits, width, height, sink).Walk();
}

}  // namespace devedu::framework
