/*
 * Checks DecodePng and DecodeImage against PNG data that libpng's simplified writer makes in
 * memory from top-down pixels. The decoded bitmaps are read through At(), which counts rows from
 * the top whatever their memory order. Each test compares channels after the RGB-to-BGR swap, or
 * expects null for truncated, corrupted or oversized data. Every bitmap a test gets back is
 * deleted by it.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/image/bitmap.h"
#include "framework/image/image_decoders.h"

namespace {

using devedu::framework::DecodeImage;
using devedu::framework::DecodePng;
using devedu::framework::PixelLayout;

// Encodes top-down pixels of `format` (libpng's simplified formats).
std::vector<std::uint8_t> EncodePng(int width, int height, png_uint_32 format,
                                    const std::vector<std::uint8_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only reports the size needed; the second writes into a buffer
  // of that size.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// Pixel (x, y) counted from the top.
const std::uint8_t* At(HBITMAP bitmap, int x, int y) {
  // row(y) maps a top-based row onto the bitmap's memory order, so one helper serves bottom-up and
  // top-down bitmaps.
  return bitmap->row(y) + x * bitmap->bits_per_pixel() / 8;
}

TEST(PngDecoderTest, AlphaGivesThirtyTwoBitsWithStraightAlphaBottomUp) {
  // RGBA, top row first: opaque red, half-transparent white; then clear
  // blue, opaque green.
  const std::vector<std::uint8_t> rgba{255, 0, 0,   255, 200, 200, 200, 128,
                                       0,   0, 255, 0,   0,   255, 0,   255};
  const auto file = EncodePng(2, 2, PNG_FORMAT_RGBA, rgba);
  HBITMAP bitmap = DecodeImage(file.data(), file.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->layout, PixelLayout::kBgra32);
  EXPECT_TRUE(bitmap->bottom_up);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      const std::uint8_t* want = &rgba[static_cast<size_t>((y * 2 + x) * 4)];
      const std::uint8_t* got = At(bitmap, x, y);
      // The half-transparent white keeps 200 in its colour bytes, which shows the alpha is
      // straight and not premultiplied.
      EXPECT_EQ(got[0], want[2]) << x << "," << y;
      EXPECT_EQ(got[1], want[1]) << x << "," << y;
      EXPECT_EQ(got[2], want[0]) << x << "," << y;
      EXPECT_EQ(got[3], want[3]) << x << "," << y;
    }
  }
  delete bitmap;
}

TEST(PngDecoderTest, NoAlphaGivesTwentyFourBitsWithPaddedRows) {
  const std::vector<std::uint8_t> rgb{1,  2,  3,  4,  5,  6,  7,  8,  9,
                                      10, 11, 12, 13, 14, 15, 16, 17, 18};
  const auto file = EncodePng(3, 2, PNG_FORMAT_RGB, rgb);
  HBITMAP bitmap = DecodePng(file.data(), file.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->layout, PixelLayout::kBgr24);
  // Three pixels of 3 bytes take 9, padded to the next multiple of 4.
  EXPECT_EQ(bitmap->stride, 12);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* want = &rgb[static_cast<size_t>((y * 3 + x) * 3)];
      const std::uint8_t* got = At(bitmap, x, y);
      EXPECT_EQ((std::vector<int>{got[0], got[1], got[2]}),
                (std::vector<int>{want[2], want[1], want[0]}));
    }
  }
  delete bitmap;
}

TEST(PngDecoderTest, TruncatedOrCorruptDataGivesNothing) {
  const auto file = EncodePng(8, 8, PNG_FORMAT_RGBA, std::vector<std::uint8_t>(256, 77));
  // The cut points are: nothing; only the 8-byte signature; the signature plus the 25-byte header
  // chunk; half the file; and the file less its 12-byte end chunk and one byte more.
  for (size_t keep : {size_t{0}, size_t{8}, size_t{33}, file.size() / 2, file.size() - 13}) {
    EXPECT_EQ(DecodePng(file.data(), keep), nullptr) << keep;
  }
  auto corrupt = file;
  // One flipped byte inside the compressed data must fail its checks rather than decode to wrong
  // pixels.
  corrupt[corrupt.size() / 2 + 4] ^= 0xFF;
  EXPECT_EQ(DecodePng(corrupt.data(), corrupt.size()), nullptr);
}

TEST(PngDecoderTest, AnImageWiderThanTheBitmapLimitIsRejected) {
  // A single RGB row of 40000 pixels takes 120000 bytes, so that is the size of the pixel vector.
  const auto file = EncodePng(40000, 1, PNG_FORMAT_RGB, std::vector<std::uint8_t>(120000, 9));
  EXPECT_EQ(DecodePng(file.data(), file.size()), nullptr);
}

}  // namespace
