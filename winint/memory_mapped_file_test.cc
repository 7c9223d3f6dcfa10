/*
 * Tests CMemoryMappedFile and CTQMMF across platforms: two objects of one name share bytes, and a
 * file mapping writes through to its file. Detach and Attach pass a mapping on, reads and writes
 * stop at the view's end, Flush stays in range, and each failure shows its message.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devedu/winint.h"
#include "framework/base/last_error.h"
#include "framework/files/file_mapping.h"
#include "framework/testing/test_support.h"
#include "winint/memory_mapped_file_test_support.h"

namespace {

using devedu::testing::CloseFileHandle;
using devedu::testing::MemoryMappedFileTest;
using devedu::testing::OpenFileHandle;

TEST_F(MemoryMappedFileTest, TwoObjectsOfOneNameShareTheirBytes) {
  CMemoryMappedFile creator;
  CTQMMF opener;
  ASSERT_TRUE(OpenShared(creator, 4096));
  ASSERT_TRUE(OpenShared(opener, 4096));
  creator.WriteFile("quote:1250", 10);
  EXPECT_EQ(Text(opener, 10), "quote:1250");
  // The BYTE* conversion points straight at the shared view.
  EXPECT_EQ(std::memcmp(static_cast<BYTE*>(opener), "quote", 5), 0);
  EXPECT_EQ(opener.GetBufferPtr(CFile::bufferCheck), 0u);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(MemoryMappedFileTest, AViewWithAllAccessWritesTheSharedMemoryAndTheFile) {
  CMemoryMappedFile writer;
  CMemoryMappedFile reader;
  // An all-access writer and a write-access reader see the same memory.
  ASSERT_TRUE(writer.Open(name_.c_str(), INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 4096, 0,
                          FILE_MAP_ALL_ACCESS, 0, 0));
  ASSERT_TRUE(OpenShared(reader, 4096));
  writer.WriteFile("bid=101", 7);
  EXPECT_EQ(Text(reader, 7), "bid=101");

  devedu::testing::ScratchFolder folder;
  const std::string path = folder / "orders.dat";
  devedu::testing::WriteBytes(path, std::string(16, '.'));
  HANDLE handle = OpenFileHandle(path);
  ASSERT_NE(handle, nullptr);
  {
    CMemoryMappedFile file;
    // A maximum size and view length of 0 map the whole 16-byte file; the object's destructor
    // unmaps before the handle closes.
    ASSERT_TRUE(file.Open(nullptr, handle, PAGE_READWRITE, 0, 0, 0, FILE_MAP_ALL_ACCESS, 0, 0));
    file.WriteFile("ask", 3);
  }
  CloseFileHandle(handle);
  EXPECT_EQ(devedu::testing::ReadBytes(path), "ask" + std::string(13, '.'));
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(MemoryMappedFileTest, DetachThenAttachMapsTheSameMapping) {
  CMemoryMappedFile first;
  ASSERT_TRUE(OpenShared(first, 4096));
  first.WriteFile("kept", 4);
  // Detach leaves the mapping alive but the object empty, with no handle and no buffer.
  HANDLE mapping = first.Detach();
  EXPECT_EQ(first.m_hFile, CFile::hFileNull);
  EXPECT_EQ(static_cast<BYTE*>(first), nullptr);

  CMemoryMappedFile second;
  // second now owns the mapping and deletes it when destroyed; a read view still sees kept.
  ASSERT_TRUE(second.Attach(&mapping, 4096, FILE_MAP_READ, 0, 0));
  EXPECT_EQ(second.m_hFile, mapping);
  EXPECT_EQ(Text(second, 4), "kept");
}

TEST_F(MemoryMappedFileTest, ReadsAndWritesPastTheViewAreCutAtItsEnd) {
  CMemoryMappedFile file;
  ASSERT_TRUE(OpenShared(file, 16));
  EXPECT_EQ(file.GetLength(), 16u);
  file.Seek(12, CFile::begin);
  // Worked: from 12, only 4 of the 6 bytes fit in 16, and a read of 8 from 12 returns 4; SetLength
  // changes nothing.
  file.WriteFile("123456", 6);
  EXPECT_EQ(file.GetPosition(), 16u);
  EXPECT_EQ(file.GetLength(), 16u);
  file.SetLength(DWORD{64});
  EXPECT_EQ(file.GetLength(), 16u);
  char out[8] = {};
  file.Seek(12, CFile::begin);
  EXPECT_EQ(file.ReadFile(out, 8), 4u);
  EXPECT_EQ(std::string(out), "1234");
}

TEST_F(MemoryMappedFileTest, AFileMappingWritesReachTheFileAndFlushStopsAtTheEnd) {
  devedu::testing::ScratchFolder folder;
  const std::string path = folder / "shared.dat";
  // The view starts at the second page (a view's offset is a whole page).
  const DWORD page = static_cast<DWORD>(devedu::framework::PageSize());
  // Two pages on disk; the view from page to the end is one page.
  devedu::testing::WriteBytes(path, std::string(2 * page, '.'));
  HANDLE handle = OpenFileHandle(path);
  ASSERT_NE(handle, nullptr);
  {
    CTQMMF file;
    ASSERT_TRUE(file.Open(nullptr, handle, PAGE_READWRITE, 0, 0, 0, FILE_MAP_WRITE, 0, page));
    CloseFileHandle(handle);  // the mapping keeps its own
    EXPECT_EQ(file.GetLength(), page);
    file.WriteFile("page two", 8);
    // Flush reports through the last error: an offset at the end must not
    // reach the system at all.
    devedu::framework::SetLastError(-7);
    // Offset page equals the length, so Flush returns before the system call and -7 stays.
    file.Flush(page, 1);
    EXPECT_EQ(devedu::framework::GetLastError(), -7);
    // The whole view is flushed, and success leaves the last error at 0.
    file.Flush(0, 0);
    EXPECT_EQ(devedu::framework::GetLastError(), 0);
  }
  EXPECT_EQ(devedu::testing::ReadBytes(path).substr(page, 10), "page two..");
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(MemoryMappedFileTest, FailuresAreShownWithTheirMessages) {
  // Every handle opened below must be closed again by scope end.
  const long before = devedu::testing::OpenHandleCount();
  {
    CMemoryMappedFile file;
    EXPECT_FALSE(
        file.Open(name_.c_str(), INVALID_HANDLE_VALUE, 0x01, 0, 4096, 0, FILE_MAP_READ, 0, 0));
    EXPECT_FALSE(file.Open(nullptr, nullptr, PAGE_READONLY, 0, 16, 0, FILE_MAP_READ, 0, 0));
    ASSERT_TRUE(file.Open(name_.c_str(), INVALID_HANDLE_VALUE, PAGE_READONLY, 0, 4096, 0,
                          FILE_MAP_READ, 0, 0));
    // A write view of a read-only mapping, then an offset past its 4096 bytes, both fail.
    EXPECT_FALSE(file.MapViewOfFile(FILE_MAP_WRITE, 0, 0, 4096));
    EXPECT_FALSE(file.MapViewOfFile(FILE_MAP_READ, 0, 8192, 16));
    // A failed map leaves no buffer, and unmapping nothing succeeds.
    EXPECT_EQ(static_cast<BYTE*>(file), nullptr);
    EXPECT_TRUE(file.UnmapViewOfFile());
  }
  EXPECT_EQ(devedu::testing::OpenHandleCount(), before);
  // Exactly one box per failure, in order.
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{
                                "Unable to open shared file\n", "Unable to open shared file\n",
                                "Unable to map view of a file", "Unable to map view of a file"}));
  EXPECT_FALSE(CloseMappingHandle(nullptr));
}

}  // namespace
