/*
 * Tests CImage through its public calls: creation and pixel addressing, handing a bitmap between
 * images, blending onto another image's device context, loading BMP and PNG files and saving PNG
 * files. The save tests check byte-exact round trips for 24 and 32 bits. They also check that
 * injected failures at each write step leave an existing file untouched. Files live in a scratch
 * folder created per test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "devedu/image.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/test_support.h"

namespace {

TEST(CImageTest, CreateGivesZeroedPixelsWithTheTopRowFirst) {
  ATL::CImage image;
  EXPECT_TRUE(image.IsNull());
  ASSERT_TRUE(image.Create(3, 2, 24));
  EXPECT_FALSE(image.Create(1, 1, 32));
  EXPECT_EQ(image.GetWidth(), 3);
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetBPP(), 24);
  // Three 24-bit pixels take 9 bytes, padded to 12. The pitch is negative because rows are
  // bottom-up, so GetBits() is the top row and row 1 lies 12 bytes lower.
  EXPECT_EQ(image.GetPitch(), -12);
  auto* top = static_cast<std::uint8_t*>(image.GetBits());
  // (3, 0) is one past the last column, so it gets no address.
  EXPECT_EQ(image.GetPixelAddress(2, 1), top - 12 + 6);
  EXPECT_EQ(image.GetPixelAddress(3, 0), nullptr);
  BITMAP info{};
  ASSERT_TRUE(devedu::GetBitmap(image, &info));
  // bmBits is the lowest address, the bottom row, so the zero check covers both rows from there.
  EXPECT_EQ(static_cast<std::uint8_t*>(info.bmBits), top - 12);
  for (int i = -12; i < 12; ++i) EXPECT_EQ(top[i], 0);
  ATL::CImage top_down;
  ASSERT_TRUE(top_down.Create(3, -2, 32));
  // Four bytes per pixel need no padding; the negative height gives top-down rows and a positive
  // pitch.
  EXPECT_EQ(top_down.GetPitch(), 12);
}

TEST(CImageTest, DetachHandsTheBitmapOverAndAttachTakesItBack) {
  ATL::CImage image;
  ASSERT_TRUE(image.Create(2, 2, 32));
  image.SetHasAlphaChannel(true);
  *static_cast<std::uint32_t*>(image.GetPixelAddress(1, 1)) = 0x11223344;
  // Detach clears the alpha flag along with the bitmap, so the flag does not follow the handle to
  // the new image.
  HBITMAP bitmap = image.Detach();
  EXPECT_TRUE(image.IsNull());
  EXPECT_FALSE(image.HasAlphaChannel());
  ATL::CImage other;
  other.Attach(bitmap);
  EXPECT_EQ(static_cast<HBITMAP>(other), bitmap);
  EXPECT_EQ(*static_cast<std::uint32_t*>(other.GetPixelAddress(1, 1)), 0x11223344u);
  other.Destroy();
  EXPECT_TRUE(other.IsNull());
  EXPECT_EQ(other.GetWidth(), 0);
  EXPECT_EQ(other.GetBits(), nullptr);
}

TEST(CImageTest, BlendsByItsAlphaFlagOntoAnotherImage) {
  ATL::CImage source, dest;
  ASSERT_TRUE(source.Create(1, 1, 32));
  ASSERT_TRUE(dest.Create(2, 1, 32));
  *static_cast<std::uint32_t*>(source.GetPixelAddress(0, 0)) = 0x00102030;  // alpha 0
  *static_cast<std::uint32_t*>(dest.GetPixelAddress(0, 0)) = 0xFF808080;
  *static_cast<std::uint32_t*>(dest.GetPixelAddress(1, 0)) = 0xFF808080;
  HDC dc = dest.GetDC();
  // The second GetDC() is a second use of the same context, which is why ReleaseDC() is called
  // twice below.
  EXPECT_EQ(dest.GetDC(), dc);
  source.SetHasAlphaChannel(true);
  // The source pixel has alpha 0 and is premultiplied, so each colour adds to the destination:
  // 0x80 + 0x10 = 0x90, 0x80 + 0x20 = 0xA0, 0x80 + 0x30 = 0xB0.
  ASSERT_TRUE(source.AlphaBlend(dc, 0, 0));
  source.SetHasAlphaChannel(false);
  ASSERT_TRUE(source.AlphaBlend(dc, 1, 0, 1, 1, 0, 0, 1, 1));
  // A destination width of 2 against a source width of 1 asks for stretching, which is refused.
  EXPECT_FALSE(source.AlphaBlend(dc, 1, 0, 2, 1, 0, 0, 1, 1));
  dest.ReleaseDC();
  dest.ReleaseDC();
  // Premultiplied: colour with alpha 0 still adds; without the flag, opaque.
  EXPECT_EQ(*static_cast<std::uint32_t*>(dest.GetPixelAddress(0, 0)), 0xFF90A0B0u);
  EXPECT_EQ(*static_cast<std::uint32_t*>(dest.GetPixelAddress(1, 0)), 0xFF102030u);
}

TEST(CImageTest, LoadReadsPngAndBmpFilesAndFailsCleanly) {
  devedu::testing::ScratchFolder folder;
  // A 1x1 24-bit BMP, blue 1, green 2, red 3.
  std::vector<std::uint8_t> bmp(58, 0);
  // Standard BMP fields: pixel offset 54 at byte 10, a 40-byte information header, width and
  // height 1, one plane and 24 bits. The single row is padded to 4 bytes, giving 58 in all.
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[10] = 54;
  bmp[14] = 40;
  bmp[18] = 1;
  bmp[22] = 1;
  bmp[26] = 1;
  bmp[28] = 24;
  bmp[54] = 1;
  bmp[55] = 2;
  bmp[56] = 3;
  devedu::testing::WriteBytes(folder / "one.bmp", std::string(bmp.begin(), bmp.end()));
  devedu::testing::WriteBytes(folder / "junk.png", "not an image");
  ATL::CImage image;
  ASSERT_EQ(image.Load((folder / "one.bmp").c_str()), S_OK);
  EXPECT_EQ(image.GetBPP(), 24);
  EXPECT_FALSE(image.HasAlphaChannel());
  const auto* pixel = static_cast<const std::uint8_t*>(image.GetPixelAddress(0, 0));
  // Blue 1, green 2 and red 3 give 1 + 20 + 300 = 321, which checks the byte order in a single
  // value.
  EXPECT_EQ(pixel[0] + pixel[1] * 10 + pixel[2] * 100, 321);
  EXPECT_EQ(image.Load((folder / "junk.png").c_str()), E_FAIL);
  EXPECT_TRUE(image.IsNull());
  EXPECT_EQ(image.Load((folder / "missing.png").c_str()), E_FAIL);
  // A folder path fails to read like a missing file.
  EXPECT_EQ(image.Load(folder.path().c_str()), E_FAIL);
  EXPECT_EQ(image.Load(nullptr), E_FAIL);
}

TEST(CImageTest, SaveWritesTheBytesAsTheyAreAndLoadReadsThemBack) {
  devedu::testing::ScratchFolder folder;
  const std::string path = folder / "saved.png";
  for (int bits : {32, 24}) {
    ATL::CImage image;
    ASSERT_TRUE(image.Create(3, 2, bits));
    for (int y = 0; y < 2; ++y) {
      auto* row = static_cast<std::uint8_t*>(image.GetPixelAddress(0, y));
      // Only the 3 * bits / 8 pixel bytes of each row are written and compared, never the padding.
      for (int i = 0; i < 3 * bits / 8; ++i) row[i] = static_cast<std::uint8_t>(y * 50 + i + 1);
    }
    ASSERT_EQ(image.Save(path.c_str()), S_OK) << bits;
    ATL::CImage loaded;
    ASSERT_EQ(loaded.Load(path.c_str()), S_OK) << bits;
    EXPECT_EQ(loaded.GetBPP(), bits);
    // A 32-bit save reads back as a PNG with alpha; a 24-bit one reads back without.
    EXPECT_EQ(loaded.HasAlphaChannel(), bits == 32);
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(std::memcmp(loaded.GetPixelAddress(0, y), image.GetPixelAddress(0, y),
                            static_cast<size_t>(3 * bits / 8)),
                0)
          << bits << " row " << y;
    }
  }
  ATL::CImage sixteen, empty;
  ASSERT_TRUE(sixteen.Create(1, 1, 16));
  // 16-bit bitmaps are refused by the encoder, and an empty image has no bitmap to save.
  EXPECT_EQ(sixteen.Save(path.c_str()), E_FAIL);
  EXPECT_EQ(empty.Save(path.c_str()), E_FAIL);
  ATL::CImage image;
  ASSERT_TRUE(image.Create(1, 1, 32));
  EXPECT_EQ(image.Save((folder / "no/such/folder.png").c_str()), E_FAIL);
}

// A save over an existing file that fails at any step (creating, writing,
// flushing or renaming the new file) leaves the old bytes and no temporary
// file; a link to the file stays a link to the new bytes.
TEST(CImageTest, SaveReplacesAFileWholeOrNotAtAll) {
  devedu::testing::ScratchFolder folder;
  const std::string path = folder / "saved.png";
  ATL::CImage image;
  ASSERT_TRUE(image.Create(2, 2, 32));
  for (const devedu::testing::WriteStepFault& c : devedu::testing::kWriteStepFaults) {
    // The old bytes are written again before each fault, so every case starts from the same file.
    devedu::testing::WriteBytes(path, "old");
    {
      // The fault lasts only for this scope, so the checks below read the folder without it.
      devedu::framework::ScopedFault fault(c.point, c.error);
      EXPECT_EQ(image.Save(path.c_str()), E_FAIL) << c.what;
    }
    EXPECT_EQ(devedu::testing::ReadBytes(path), "old") << c.what;
    EXPECT_EQ(devedu::testing::EntriesOf(folder.path()), std::vector<std::string>{"saved.png"})
        << c.what;
  }
  const std::string link = folder / "link.png";
  std::filesystem::create_symlink(path, link);
  // Saving through a link replaces the target's bytes and leaves the link itself in place.
  ASSERT_EQ(image.Save(link.c_str()), S_OK);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  ATL::CImage loaded;
  EXPECT_EQ(loaded.Load(path.c_str()), S_OK);
  // Writing to /dev/full fails at the write step.
  EXPECT_EQ(image.Save("/dev/full"), E_FAIL);
}

}  // namespace
