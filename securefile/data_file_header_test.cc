/*
 * Tests the header functions through their exported entry points: the default 30-byte headers, the
 * reference header as a snapshot taken on demand, and the cutting of over-long versions. Nothing
 * clears the reference header between tests, so a reference made in one test carries into the
 * tests after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"

namespace {

using namespace std::string_literals;

class DataFileHeaderTest : public ::testing::Test {
 protected:
  // The versions are process-wide, so without this reset a version set in one test would change
  // the headers later tests expect.
  ~DataFileHeaderTest() override {
    TQ_UT_SetBinFileVersion("1.0");
    TQ_UT_SetMapFileVersion("1.0");
  }
  // Also checks on every use that the reported length is 30.
  static std::string BinHeader() {
    CString header;
    EXPECT_EQ(TQ_UT_GetBinFileHeader(header), 30);
    return header.str();
  }
  static int IsBinHeader(const std::string& bytes) {
    return TQ_UT_IsBinFileHeader(reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<int>(bytes.size()));
  }
};

// Runs first: the reference header is made by the host, never by the library.
TEST_F(DataFileHeaderTest, NothingIsRecognisedBeforeTheReferenceIsMade) {
  EXPECT_EQ(IsBinHeader(BinHeader()), 0);
}

TEST_F(DataFileHeaderTest, InitialHeadersAreThirtyBytesWithVersionOnePointZero) {
  // 18 prefix characters, "1.0" and 0x1A make 22 bytes, so 8 zero bytes pad the header to 30.
  EXPECT_EQ(BinHeader(), "NewPelmarFile ver 1.0\x1A"s + std::string(8, '\0'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ContainerHeader.data()), 30), BinHeader());
  CString map;
  EXPECT_EQ(TQ_UT_GetMapHeader(map), 30);
  // "Map" is one character shorter than "File", so 9 zero bytes pad the header here.
  EXPECT_EQ(map.str(), "NewPelmarMap ver 1.0\x1A"s + std::string(9, '\0'));
  CString version;
  TQ_UT_GetBinFileVersion(version);
  EXPECT_EQ(version, "1.0");
  TQ_UT_GetMapFileVersion(version);
  EXPECT_EQ(version, "1.0");
}

TEST_F(DataFileHeaderTest, ReferenceHeaderIsFixedWhenMade) {
  TQ_UT_MakeInternalBinFileHeader();
  std::string container_start =
      std::string(reinterpret_cast<const char*>(ContainerHeader.data()), 30) + "payload";
  EXPECT_EQ(IsBinHeader(container_start), 30);
  // The bytes match, but a length of 29 is below 30, so the result is 0.
  EXPECT_EQ(TQ_UT_IsBinFileHeader(reinterpret_cast<const BYTE*>(container_start.data()), 29), 0);
  EXPECT_EQ(TQ_UT_IsBinFileHeader(container_start.c_str(), 30), 30);

  TQ_UT_SetBinFileVersion("2.0");
  std::string version_two = BinHeader();
  EXPECT_EQ(version_two, "NewPelmarFile ver 2.0\x1A"s + std::string(8, '\0'));
  EXPECT_EQ(IsBinHeader(version_two), 0);  // the reference still says 1.0
  TQ_UT_MakeInternalBinFileHeader();
  EXPECT_EQ(IsBinHeader(version_two), 30);
  // After the reference is remade with 2.0, the 1.0 header no longer matches.
  EXPECT_EQ(IsBinHeader(container_start), 0);
}

TEST_F(DataFileHeaderTest, VersionsLongerThanTheFieldAreCut) {
  TQ_UT_SetBinFileVersion("12345678901");  // the longest that keeps 0x1A
  // 18 prefix characters plus 11 version characters make 29, and 0x1A fills the 30th byte.
  EXPECT_EQ(BinHeader(), "NewPelmarFile ver 12345678901\x1A"s);
  TQ_UT_SetBinFileVersion("1234567890123456");
  // Only 12 of the 16 version characters fit (18 + 12 = 30); the rest and 0x1A are cut.
  EXPECT_EQ(BinHeader(), "NewPelmarFile ver 123456789012"s);
  TQ_UT_SetMapFileVersion("123456789012");
  CString map;
  TQ_UT_GetMapHeader(map);
  // The map prefix has 17 characters, so a 12-character version still leaves room for 0x1A.
  EXPECT_EQ(map.str(), "NewPelmarMap ver 123456789012\x1A"s);
  CString version;
  TQ_UT_GetMapFileVersion(version);
  // The stored version is returned whole; only the header is cut.
  EXPECT_EQ(version, "123456789012");
}

}  // namespace
