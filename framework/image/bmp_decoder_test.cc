#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/image/bitmap.h"
#include "framework/image/image_decoders.h"

namespace {

using devedu::framework::DecodeBmp;
using devedu::framework::PixelLayout;

void PutU32(std::vector<std::uint8_t>& out, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP file of `width` x |height| whose pixel bytes count up from 1, with
// colour masks after the info header when `masks` is given.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bits, std::uint32_t compression,
                                  std::vector<std::uint32_t> masks = {}) {
  const size_t stride = static_cast<size_t>((width * bits + 31) / 32 * 4);
  const size_t offset = 54 + masks.size() * 4;
  const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
  std::vector<std::uint8_t> file(offset + stride * rows);
  file[0] = 'B';
  file[1] = 'M';
  PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
  PutU32(file, 10, static_cast<std::uint32_t>(offset));
  PutU32(file, 14, 40);
  PutU32(file, 18, static_cast<std::uint32_t>(width));
  PutU32(file, 22, static_cast<std::uint32_t>(height));
  file[26] = 1;
  file[28] = static_cast<std::uint8_t>(bits);
  PutU32(file, 30, compression);
  for (size_t i = 0; i < masks.size(); ++i) PutU32(file, 54 + 4 * i, masks[i]);
  for (size_t i = offset; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i - offset + 1);
  return file;
}

struct DepthCase {
  const char* name;
  int bits;
  std::uint32_t compression;
  std::vector<std::uint32_t> masks;
  PixelLayout layout;
};

TEST(BmpDecoderTest, KeepsTheDepthRowOrderAndBytesOfTheFile) {
  const DepthCase cases[] = {
      {"16 bits", 16, 0, {}, PixelLayout::kRgb555},
      {"16 bits 5-5-5 masks", 16, 3, {0x7C00, 0x03E0, 0x001F}, PixelLayout::kRgb555},
      {"16 bits 5-6-5 masks", 16, 3, {0xF800, 0x07E0, 0x001F}, PixelLayout::kRgb565},
      {"24 bits", 24, 0, {}, PixelLayout::kBgr24},
      {"32 bits", 32, 0, {}, PixelLayout::kBgra32},
      {"32 bits with masks", 32, 3, {0xFF0000, 0xFF00, 0xFF}, PixelLayout::kBgra32},
  };
  for (const auto& c : cases) {
    for (int sign : {1, -1}) {
      const auto file = MakeBmp(3, 2 * sign, c.bits, c.compression, c.masks);
      HBITMAP bitmap = DecodeBmp(file.data(), file.size());
      ASSERT_NE(bitmap, nullptr) << c.name;
      EXPECT_EQ(bitmap->layout, c.layout) << c.name;
      EXPECT_EQ(bitmap->width, 3);
      EXPECT_EQ(bitmap->height, 2);
      EXPECT_EQ(bitmap->bottom_up, sign > 0) << c.name;
      const size_t offset = 54 + c.masks.size() * 4;
      EXPECT_EQ(std::memcmp(bitmap->pixels.get(), file.data() + offset, file.size() - offset), 0)
          << c.name;
      delete bitmap;
    }
  }
}

TEST(BmpDecoderTest, RejectsWhatItCannotReadWhole) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
  };
  auto truncated = MakeBmp(4, 4, 32, 0);
  truncated.pop_back();
  auto past_end = MakeBmp(2, 2, 24, 0);
  PutU32(past_end, 10, 0xFFFFFFF0u);
  auto no_plane = MakeBmp(2, 2, 24, 0);
  no_plane[26] = 0;
  auto short_header = MakeBmp(2, 2, 24, 0);
  PutU32(short_header, 14, 12);
  auto not_bmp = MakeBmp(2, 2, 24, 0);
  not_bmp[0] = 'X';
  auto most_negative_height = MakeBmp(1, 1, 24, 0);
  PutU32(most_negative_height, 22, 0x80000000u);
  auto header_only = MakeBmp(1, 1, 24, 0);
  header_only.resize(20);
  const Case cases[] = {
      {"truncated pixels", truncated},
      {"pixels past the end", past_end},
      {"no plane", no_plane},
      {"core header", short_header},
      {"signature", not_bmp},
      {"8 bits", MakeBmp(2, 2, 8, 0)},
      {"run-length", MakeBmp(2, 2, 24, 1)},
      {"other 16-bit masks", MakeBmp(2, 2, 16, 3, {0xF000, 0x0F00, 0x00F0})},
      {"no width", MakeBmp(0, 2, 24, 0)},
      {"too wide", MakeBmp(40000, 1, 16, 0)},
      {"most negative height", most_negative_height},
      {"header only", header_only},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeBmp(c.file.data(), c.file.size()), nullptr) << c.name;
  }
}

TEST(BmpDecoderTest, AHugeDeclaredSizeIsRejectedBeforeAllocating) {
  auto file = MakeBmp(1, 1, 32, 0);
  PutU32(file, 18, 30000);
  PutU32(file, 22, 30000);
  EXPECT_EQ(DecodeBmp(file.data(), file.size()), nullptr);
}

}  // namespace
