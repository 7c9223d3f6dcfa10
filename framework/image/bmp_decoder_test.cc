#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "framework/image/bitmap.h"
#include "framework/image/image_decoders.h"

// The largest pixel block asked for: bitmaps allocate theirs with the
// non-throwing array form, which this test program replaces to watch it.
// Every array form is replaced, so that each block goes back the way it
// came.
std::atomic<std::size_t> largest_pixel_block{0};

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  std::size_t seen = largest_pixel_block.load();
  while (size > seen && !largest_pixel_block.compare_exchange_weak(seen, size)) {
  }
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using devedu::framework::DecodeBmp;
using devedu::framework::PixelLayout;

void PutU32(std::vector<std::uint8_t>& out, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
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
      {"8 bits without its colour table", MakeBmp(2, 2, 8, 0)},
      {"run-length", MakeBmp(2, 2, 24, 1)},
      {"overlapping 16-bit masks", MakeBmp(2, 2, 16, 3, {0xF800, 0x0FE0, 0x001F})},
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

// A file of headers alone that names 8192 x 8192 pixels (256 MiB at 32
// bits) is refused before its bitmap is made, not after.
TEST(BmpDecoderTest, AFileWithoutItsPixelsIsRefusedBeforeTheirBitmapIsMade) {
  for (int bits : {32, 24, 8, 1}) {
    auto file = MakeBmp(1, 1, bits, 0);
    file.resize(54);
    PutU32(file, 18, 8192);
    PutU32(file, 22, 8192);
    largest_pixel_block = 0;
    EXPECT_EQ(DecodeBmp(file.data(), file.size()), nullptr) << bits;
    EXPECT_LT(largest_pixel_block.load(), 1u << 20) << bits;
  }
  // Nor is a run-length file whose few bytes end the bitmap at once.
  auto runs = MakeBmp(1, 1, 8, 1);
  runs.resize(54 + 1024 + 2);
  PutU32(runs, 18, 8192);
  PutU32(runs, 22, 8192);
  runs[54 + 1024 + 1] = 1;  // end of bitmap
  largest_pixel_block = 0;
  EXPECT_EQ(DecodeBmp(runs.data(), runs.size()), nullptr);
  EXPECT_LT(largest_pixel_block.load(), 1u << 20);
}

// The cases below name only the fields they set; the rest keep their
// defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Files written byte by byte: headers, masks, colour table and pixels.
struct BmpBytes {
  std::uint32_t info_size = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  int bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  std::vector<std::uint32_t> header_masks;  // inside a larger header, from byte 40
  std::vector<std::uint32_t> masks_after;   // after a 40-byte header
  std::vector<std::uint32_t> palette;       // 0xRRGGBB each
  std::vector<std::uint8_t> pixels;
};

std::vector<std::uint8_t> Build(const BmpBytes& b) {
  const size_t tables = 14 + b.info_size + 4 * (b.masks_after.size() + b.palette.size());
  std::vector<std::uint8_t> file(tables);
  file[0] = 'B';
  file[1] = 'M';
  PutU32(file, 10, static_cast<std::uint32_t>(tables));
  PutU32(file, 14, b.info_size);
  PutU32(file, 18, static_cast<std::uint32_t>(b.width));
  PutU32(file, 22, static_cast<std::uint32_t>(b.height));
  file[26] = 1;
  file[28] = static_cast<std::uint8_t>(b.bits);
  PutU32(file, 30, b.compression);
  PutU32(file, 46, b.colours_used);
  for (size_t i = 0; i < b.header_masks.size(); ++i) PutU32(file, 54 + 4 * i, b.header_masks[i]);
  size_t at = 14 + b.info_size;
  for (std::uint32_t mask : b.masks_after) PutU32(file, std::exchange(at, at + 4), mask);
  for (std::uint32_t colour : b.palette) PutU32(file, std::exchange(at, at + 4), colour);
  file.insert(file.end(), b.pixels.begin(), b.pixels.end());
  return file;
}

// Pixel (x, y), top row first, as 0xAARRGGBB (alpha 0 at 24 bits).
std::uint32_t PixelAt(HBITMAP bitmap, int x, int y) {
  const int bytes = bitmap->bits_per_pixel() / 8;
  const std::uint8_t* p = bitmap->row(y) + x * bytes;
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

constexpr std::uint32_t kColours[] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};

// Palette images, plain or run-length encoded, come out 24 bits with the
// table's colours. `rows` names each pixel by its index, top row first;
// '.' is a pixel the runs never set, which is black.
struct IndexedCase {
  const char* name;
  BmpBytes file;
  std::vector<std::string> rows;
};

TEST(BmpDecoderTest, PaletteImagesPlainAndRunLengthEncodedGiveTheirColours) {
  const std::vector<std::uint32_t> two(kColours, kColours + 2);
  const std::vector<std::uint32_t> three(kColours, kColours + 3);
  const std::vector<std::uint32_t> four(kColours, kColours + 4);
  const IndexedCase cases[] = {
      // Rows of 1 bit are padded to four bytes; bits past the width are
      // ignored (the low six bits of 0xBF).
      {"1 bit, bottom-up",
       {.width = 10,
        .height = 2,
        .bits = 1,
        .palette = two,
        .pixels = {0xAA, 0xBF, 0xFF, 0xFF, 0x0F, 0x00, 0x00, 0x00}},
       {"0000111100", "1010101010"}},
      {"1 bit, top-down",
       {.width = 10,
        .height = -2,
        .bits = 1,
        .palette = two,
        .pixels = {0xAA, 0xBF, 0xFF, 0xFF, 0x0F, 0x00, 0x00, 0x00}},
       {"1010101010", "0000111100"}},
      {"4 bits, three colours used",
       {.width = 3,
        .height = 2,
        .bits = 4,
        .colours_used = 3,
        .palette = three,
        .pixels = {0x01, 0x2F, 0, 0, 0x21, 0x0F, 0, 0}},
       {"210", "012"}},
      {"8 bits, top-down",
       {.width = 3,
        .height = -1,
        .bits = 8,
        .colours_used = 4,
        .palette = four,
        .pixels = {3, 0, 1, 0xEE}},
       {"301"}},
      // Bottom row: a run of three, an absolute run of three padded to an
      // even length (the pad 0xFF would read as a run of index 4), a run
      // past the row's end that is dropped, end of line. Middle row: a
      // delta two to the right, a run of two, end of line. Top row: a run,
      // end of bitmap.
      {"8-bit runs",
       {.width = 6,
        .height = 3,
        .bits = 8,
        .compression = 1,
        .colours_used = 4,
        .palette = four,
        .pixels = {3, 1, 0, 3, 2, 3, 0, 0xFF, 4, 2, 0, 0,  //
                   0, 2, 2, 0, 2, 3, 0, 0,                 //
                   6, 2, 0, 1}},
       {"222222", "..33..", "111230"}},
      // Bottom row: an absolute run of five indexes in three bytes and a
      // pad (0xFF would read as a run of 255), then a run alternating two
      // indexes. Top row: a run alternating 1 and 2, end of bitmap.
      {"4-bit runs",
       {.width = 7,
        .height = 2,
        .bits = 4,
        .compression = 2,
        .colours_used = 3,
        .palette = three,
        .pixels = {0, 5, 0x12, 0x01, 0x20, 0xFF, 2, 0x22, 0, 0,  //
                   7, 0x12, 0, 1}},
       {"1212121", "1201222"}},
      // A delta that leaves the picture ends it; what follows is not read.
      {"runs that move above the top",
       {.width = 2,
        .height = 2,
        .bits = 8,
        .compression = 1,
        .colours_used = 2,
        .palette = two,
        .pixels = {2, 1, 0, 2, 0, 5, 0xFF, 0xFF}},
       {"..", "11"}},
      {"runs that end with the last row",
       {.width = 2,
        .height = 1,
        .bits = 8,
        .compression = 1,
        .colours_used = 2,
        .palette = two,
        .pixels = {1, 1, 0, 2, 5, 0, 1, 0, 0, 0}},
       {"1."}},
  };
  for (const auto& c : cases) {
    const auto file = Build(c.file);
    HBITMAP bitmap = DecodeBmp(file.data(), file.size());
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(bitmap->layout, PixelLayout::kBgr24) << c.name;
    ASSERT_EQ(bitmap->height, static_cast<LONG>(c.rows.size())) << c.name;
    ASSERT_EQ(bitmap->width, static_cast<LONG>(c.rows[0].size())) << c.name;
    for (int y = 0; y < bitmap->height; ++y) {
      for (int x = 0; x < bitmap->width; ++x) {
        const char index = c.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        const std::uint32_t want = index == '.' ? 0 : kColours[index - '0'];
        EXPECT_EQ(PixelAt(bitmap, x, y), want) << c.name << " at " << x << "," << y;
      }
    }
    delete bitmap;
  }
}

// Colour masks other than the plain layouts: each channel scaled to eight
// bits, into 32 bits when there is an alpha mask and 24 bits otherwise.
struct MaskedCase {
  const char* name;
  BmpBytes file;
  PixelLayout layout;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, left to right
};

TEST(BmpDecoderTest, ColourMasksInAnyHeaderVersionAreRead) {
  const MaskedCase cases[] = {
      {"4-4-4-4 after the header",
       {.width = 1,
        .bits = 16,
        .compression = 6,
        .masks_after = {0x0F00, 0x00F0, 0x000F, 0xF000},
        .pixels = {0x3C, 0x8F, 0, 0}},
       PixelLayout::kBgra32,
       {0x88FF33CC}},
      {"4-4-4 without alpha",
       {.width = 1,
        .bits = 16,
        .compression = 3,
        .masks_after = {0xF000, 0x0F00, 0x00F0},
        .pixels = {0x30, 0x12, 0, 0}},
       PixelLayout::kBgr24,
       {0x112233}},
      {"1-5-5-5 in a version 5 header, five bits scaled to eight",
       {.info_size = 124,
        .width = 2,
        .bits = 16,
        .compression = 3,
        .header_masks = {0x7C00, 0x03E0, 0x001F, 0x8000},
        .pixels = {0x00, 0xFC, 0x10, 0x42}},
       PixelLayout::kBgra32,
       {0xFFFF0000, 0x00848484}},
      {"red, green, blue, alpha from the top byte down in a version 5 header",
       {.info_size = 124,
        .width = 1,
        .bits = 32,
        .compression = 3,
        .header_masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
        .pixels = {0x44, 0x33, 0x22, 0x11}},
       PixelLayout::kBgra32,
       {0x44112233}},
      {"5-6-5 in a version 4 header stays 16 bits",
       {.info_size = 108,
        .width = 1,
        .bits = 16,
        .compression = 3,
        .header_masks = {0xF800, 0x07E0, 0x001F, 0},
        .pixels = {0x1F, 0xF8, 0, 0}},
       PixelLayout::kRgb565,
       {0xF81F}},
      {"plain 32 bits in a version 5 header keeps its fourth byte",
       {.info_size = 124,
        .width = 1,
        .bits = 32,
        .compression = 0,
        .header_masks = {0xFF, 0xFF00, 0xFF0000, 0},
        .pixels = {1, 2, 3, 4}},
       PixelLayout::kBgra32,
       {0x04030201}},
  };
  for (const auto& c : cases) {
    const auto file = Build(c.file);
    HBITMAP bitmap = DecodeBmp(file.data(), file.size());
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(bitmap->layout, c.layout) << c.name;
    for (size_t x = 0; x < c.pixels.size(); ++x) {
      EXPECT_EQ(PixelAt(bitmap, static_cast<int>(x), 0), c.pixels[x]) << c.name << " at " << x;
    }
    delete bitmap;
  }
}

// Colour indexes past the table, broken run-length streams and masks that
// cannot be read make the file unreadable.
TEST(BmpDecoderTest, BrokenTablesRunsAndMasksAreRefused) {
  const std::vector<std::uint32_t> two(kColours, kColours + 2);
  struct Case {
    const char* name;
    BmpBytes file;
  };
  const Case cases[] = {
      {"index past the table",
       {.width = 2, .bits = 8, .colours_used = 2, .palette = two, .pixels = {1, 2, 0, 0}}},
      {"table cut off", {.width = 1, .bits = 8, .colours_used = 0, .palette = two}},
      {"runs ending before end of bitmap",
       {.width = 2, .height = 2, .bits = 8, .compression = 1, .palette = two, .pixels = {2, 1}}},
      {"run of an index past the table",
       {.width = 2,
        .bits = 8,
        .compression = 1,
        .colours_used = 2,
        .palette = two,
        .pixels = {2, 7, 0, 1}}},
      {"absolute run cut short",
       {.width = 8,
        .bits = 4,
        .compression = 2,
        .colours_used = 2,
        .palette = two,
        .pixels = {0, 5, 0x01}}},
      {"delta cut short",
       {.width = 2,
        .bits = 8,
        .compression = 1,
        .colours_used = 2,
        .palette = two,
        .pixels = {0, 2, 1}}},
      {"top-down runs",
       {.width = 2,
        .height = -1,
        .bits = 8,
        .compression = 1,
        .colours_used = 2,
        .palette = two,
        .pixels = {2, 1, 0, 1}}},
      {"8-bit runs at 4 bits",
       {.width = 2,
        .bits = 4,
        .compression = 1,
        .colours_used = 2,
        .palette = two,
        .pixels = {2, 1, 0, 1}}},
      {"non-contiguous mask",
       {.width = 1,
        .bits = 16,
        .compression = 3,
        .masks_after = {0xF00F, 0x0F00, 0x00F0},
        .pixels = {0, 0, 0, 0}}},
      {"mask past a 16-bit pixel",
       {.width = 1,
        .bits = 16,
        .compression = 3,
        .masks_after = {0x1F0000, 0x07E0, 0x001F},
        .pixels = {0, 0, 0, 0}}},
      {"alpha sharing bits with red",
       {.width = 1,
        .bits = 32,
        .compression = 6,
        .masks_after = {0xFF0000, 0xFF00, 0xFF, 0xFFFF0000},
        .pixels = {0, 0, 0, 0}}},
      {"no colour mask",
       {.width = 1,
        .bits = 16,
        .compression = 3,
        .masks_after = {0, 0, 0},
        .pixels = {0, 0, 0, 0}}},
      {"masks at 24 bits",
       {.width = 1,
        .bits = 24,
        .compression = 3,
        .masks_after = {0xFF0000, 0xFF00, 0xFF},
        .pixels = {0, 0, 0, 0}}},
      {"2 bits",
       {.width = 1, .bits = 2, .colours_used = 2, .palette = two, .pixels = {0, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    const auto file = Build(c.file);
    EXPECT_EQ(DecodeBmp(file.data(), file.size()), nullptr) << c.name;
  }
  // Masks promised after the header but cut off with the file.
  auto cut =
      Build({.width = 1, .bits = 16, .compression = 3, .masks_after = {0xF800, 0x7E0, 0x1F}});
  cut.resize(54 + 8);
  EXPECT_EQ(DecodeBmp(cut.data(), cut.size()), nullptr);
}

}  // namespace
