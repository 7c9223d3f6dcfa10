// Memory-mapped files shared with another process on Windows: a named
// mapping, and a file whose mapping was written and flushed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "devedu/winint.h"
#include "framework/base/last_error.h"
#include "framework/files/shared_file.h"
#include "framework/files/win32_child_test_support.h"
#include "framework/testing/test_support.h"
#include "winint/memory_mapped_file_test_support.h"

namespace {

namespace fw = devedu::framework;
using devedu::testing::ChildAction;
using devedu::testing::ChildProcess;
using devedu::testing::MemoryMappedFileTest;

TEST_F(MemoryMappedFileTest, ANameAnotherProcessMadeIsOpenedWithItsBytes) {
  ChildProcess child(ChildAction{"write-mapping", name_, 0, 0, "quote:1250"});
  ASSERT_TRUE(child.ready());
  CMemoryMappedFile opener;
  ASSERT_TRUE(OpenShared(opener, 4096));
  EXPECT_EQ(Text(opener, 11), std::string("quote:1250", 11));
  EXPECT_EQ(child.Finish(), 0u);
  EXPECT_TRUE(boxes_.texts().empty());
}

// The second process reads the file itself while this one still holds the
// mapping.
TEST_F(MemoryMappedFileTest, AFlushedFileMappingIsReadByAnotherProcess) {
  devedu::testing::ScratchFolder folder;
  const std::string path = folder / "orders.dat";
  devedu::testing::WriteBytes(path, std::string(64, '.'));
  HANDLE handle = devedu::testing::OpenFileHandle(path);
  ASSERT_NE(handle, nullptr);
  CTQMMF file;
  ASSERT_TRUE(file.Open(nullptr, handle, PAGE_READWRITE, 0, 0, 0, FILE_MAP_WRITE, 0, 0));
  devedu::testing::CloseFileHandle(handle);
  file.WriteFile("bid=101", 7);
  file.Flush(0, 0);
  EXPECT_EQ(fw::GetLastError(), 0);
  ChildProcess child(ChildAction{"expect-file", path, fw::kGenericRead,
                                 fw::kFileShareRead | fw::kFileShareWrite, "bid=101.."});
  EXPECT_TRUE(child.ready());
  EXPECT_EQ(child.Finish(), 0u);
  EXPECT_TRUE(boxes_.texts().empty());
}

}  // namespace
