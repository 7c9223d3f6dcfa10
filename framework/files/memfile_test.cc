#include "devedu/memfile.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string ReadAll(CMemFile& file) {
  file.Seek(0, CFile::begin);
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

TEST(MemFileTest, AFixedBufferIsReadAndWrittenInPlaceAndWritesAreCutAtItsEnd) {
  BYTE buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  CMemFile file(buffer, sizeof buffer);
  EXPECT_EQ(file.GetLength(), 8u);
  EXPECT_EQ(file.Seek(6, CFile::begin), 6u);
  file.Write("XYZ", 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "abcdefXY");
  EXPECT_EQ(file.GetLength(), 8u);
  char out[4] = {};
  EXPECT_EQ(file.Seek(-3, CFile::end), 5u);
  EXPECT_EQ(file.Read(out, 4), 3u);
  EXPECT_STREQ(out, "fXY");
  EXPECT_EQ(file.Read(out, 4), 0u);
  EXPECT_EQ(file.Seek(-100, CFile::current), 8u) << "a position before the start is refused";
  EXPECT_EQ(file.Detach(), buffer);
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFileTest, AGrowingFileMovesToABufferOfItsOwn) {
  BYTE buffer[4];
  CMemFile file(buffer, sizeof buffer, 16);
  EXPECT_EQ(file.GetLength(), 0u);
  const std::string text = "more than four bytes";
  file.Write(text.data(), static_cast<UINT>(text.size()));
  EXPECT_EQ(ReadAll(file), text);
  file.SetLength(4);
  EXPECT_EQ(ReadAll(file), "more");
}

TEST(MemFileTest, TheBufferInterfaceHandsOutTheBytesAtThePosition) {
  CMemFile file;
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferCheck), static_cast<UINT>(CFile::bufferDirect));
  void* start = nullptr;
  void* max = nullptr;
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferWrite, 5, &start, &max), 5u);
  std::memcpy(start, "hello", 5);
  file.GetBufferPtr(CFile::bufferCommit);
  EXPECT_EQ(ReadAll(file), "hello");
  file.Seek(1, CFile::begin);
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 10, &start, &max), 4u);
  EXPECT_EQ(std::string(static_cast<char*>(start), static_cast<char*>(max)), "ello");
}

}  // namespace
