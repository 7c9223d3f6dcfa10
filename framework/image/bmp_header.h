// The headers of a BMP file: what the pixels that follow them are.
#ifndef DEVEDU_FRAMEWORK_IMAGE_BMP_HEADER_H_
#define DEVEDU_FRAMEWORK_IMAGE_BMP_HEADER_H_

#include <cstddef>
#include <cstdint>

namespace devedu::framework {

// Compressions a BMP file names.
constexpr std::uint32_t kBmpRgb = 0;             // uncompressed
constexpr std::uint32_t kBmpRle8 = 1;            // runs of 8-bit indexes
constexpr std::uint32_t kBmpRle4 = 2;            // runs of 4-bit indexes
constexpr std::uint32_t kBmpBitfields = 3;       // uncompressed, with colour masks
constexpr std::uint32_t kBmpAlphaBitfields = 6;  // the same, with an alpha mask

// Where each channel sits in a 16- or 32-bit pixel; a zero mask is a
// channel the pixels do not carry.
struct ColourMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  std::uint32_t alpha = 0;
  friend bool operator==(const ColourMasks&, const ColourMasks&) = default;
};

struct BmpHeader {
  std::int32_t width = 0;
  std::int32_t height = 0;  // rows, whatever their order
  bool bottom_up = true;
  int bits = 0;
  std::uint32_t compression = kBmpRgb;
  ColourMasks masks;  // for 16 and 32 bits: given, or the plain layout's
  // The colour table (blue, green, red, unused per entry) of 1, 4 and 8
  // bits; it lies inside the file.
  const std::uint8_t* palette = nullptr;
  std::uint32_t palette_entries = 0;
  // The pixels: from `pixels` to the end of the file.
  const std::uint8_t* pixels = nullptr;
  std::size_t pixels_size = 0;
};

// ParseBmpHeader() reads the file and information headers (40 bytes or the
// larger versions with masks inside), the masks and the colour table. False
// for what is not a BMP file, a depth and compression this reader does not
// take, masks that do not describe separate runs of bits inside the pixel,
// a size outside the bitmap limits, or tables and pixels that start past
// the end of the file. It does not check that the pixels are all there.
bool ParseBmpHeader(const std::uint8_t* data, std::size_t size, BmpHeader* header);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_IMAGE_BMP_HEADER_H_
