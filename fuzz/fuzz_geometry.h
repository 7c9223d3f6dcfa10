// Reading geometry for the drawing fuzzers: coordinates that are mostly
// small, so that the pictures meet, and otherwise anywhere in int,
// including its ends.
#ifndef DEVEDU_FUZZ_FUZZ_GEOMETRY_H_
#define DEVEDU_FUZZ_FUZZ_GEOMETRY_H_

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "devedu/image.h"

inline int FuzzedCoordinate(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return input.ConsumeIntegral<int>();
    case 1:
      return std::numeric_limits<int>::max() - input.ConsumeIntegralInRange(0, 64);
    case 2:
      return std::numeric_limits<int>::min() + input.ConsumeIntegralInRange(0, 64);
    default:
      return input.ConsumeIntegralInRange(-40, 40);
  }
}

// A small image of a depth the images take, either row order, pixels from
// the input.
inline bool FuzzedImage(FuzzedDataProvider& input, ATL::CImage& image, int most) {
  constexpr int kDepths[] = {16, 24, 32};
  const int depth = kDepths[input.ConsumeIntegralInRange(0, 2)];
  const int width = input.ConsumeIntegralInRange(1, most);
  const int height = input.ConsumeIntegralInRange(1, most) * (input.ConsumeBool() ? 1 : -1);
  if (!image.Create(width, height, depth)) return false;
  image.SetHasAlphaChannel(input.ConsumeBool());
  for (int y = 0; y < image.GetHeight(); ++y) {
    const std::vector<std::uint8_t> row =
        input.ConsumeBytes<std::uint8_t>(static_cast<std::size_t>(width * depth / 8));
    auto* to = static_cast<std::uint8_t*>(image.GetPixelAddress(0, y));
    for (std::size_t i = 0; i < row.size(); ++i) to[i] = row[i];
  }
  return true;
}

// A copy of every pixel byte of an image, top row first.
inline std::vector<std::uint8_t> PixelBytes(ATL::CImage& image) {
  std::vector<std::uint8_t> bytes;
  const int row_bytes = image.GetWidth() * image.GetBPP() / 8;
  for (int y = 0; y < image.GetHeight(); ++y) {
    const auto* row = static_cast<const std::uint8_t*>(image.GetPixelAddress(0, y));
    bytes.insert(bytes.end(), row, row + row_bytes);
  }
  return bytes;
}

#endif  // DEVEDU_FUZZ_FUZZ_GEOMETRY_H_
