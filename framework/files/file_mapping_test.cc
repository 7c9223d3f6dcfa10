#include "framework/files/file_mapping.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "framework/base/last_error.h"
#include "framework/files/share_mode.h"
#include "framework/files/shared_file.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::framework;

class FileMappingTest : public ::testing::Test {
 protected:
  FileMappingTest() { devedu::testing::WriteBytes(path_, "original bytes"); }
  std::unique_ptr<SharedFile> OpenFile(std::uint32_t access) {
    return SharedFile::OpenExisting(path_, access, kFileShareRead | kFileShareWrite);
  }
  devedu::testing::ScratchFolder folder_;
  std::string path_ = folder_ / "mapped.bin";
};

struct ProtectionCase {
  std::uint32_t file_access;
  std::uint32_t protection;
  int error;  // 0: the mapping is made
};

TEST_F(FileMappingTest, AProtectionNeedsTheFileAccessItImplies) {
  const ProtectionCase cases[] = {
      {kGenericRead, kPageReadOnly, 0},
      {kGenericRead, kPageWriteCopy, 0},
      {kGenericRead, kPageReadWrite, EACCES},
      {kGenericRead | kGenericWrite, kPageReadWrite, 0},
      {kGenericWrite, kPageReadOnly, EACCES},
      {kGenericRead, kPageExecuteRead, EACCES},
      {0, kPageReadOnly, EACCES},
      {kGenericRead, 0x01, EINVAL},
  };
  for (const ProtectionCase& c : cases) {
    auto file = OpenFile(c.file_access);
    ASSERT_TRUE(file);
    auto mapping = FileMapping::ForFile(file->descriptor(), file->access(), c.protection, 0);
    EXPECT_EQ(mapping != nullptr, c.error == 0) << std::hex << c.file_access << " " << c.protection;
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error) << std::hex << c.protection;
    }
  }
}

struct ViewCase {
  std::uint32_t protection;
  std::uint32_t access;
  int error;
};

TEST_F(FileMappingTest, AViewAccessNeedsTheProtectionItImplies) {
  const ViewCase cases[] = {
      {kPageReadOnly, kFileMapRead, 0},
      {kPageReadOnly, kFileMapWrite, EACCES},
      {kPageReadOnly, kFileMapCopy, 0},
      {kPageReadWrite, kFileMapAllAccess, 0},
      {kPageWriteCopy, kFileMapWrite, EACCES},
      {kPageReadOnly, kFileMapExecute | kFileMapRead, EACCES},
      {kPageReadOnly, 0, EINVAL},
  };
  auto file = OpenFile(kGenericRead | kGenericWrite);
  ASSERT_TRUE(file);
  for (const ViewCase& c : cases) {
    auto mapping = FileMapping::ForFile(file->descriptor(), file->access(), c.protection, 0);
    ASSERT_TRUE(mapping);
    MappedView view = mapping->MapView(c.access, 0, 0);
    EXPECT_EQ(static_cast<bool>(view), c.error == 0) << std::hex << c.protection << " " << c.access;
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error);
    }
    if (view) {
      EXPECT_TRUE(UnmapView(view));
    }
  }
}

TEST_F(FileMappingTest, SharedViewsWriteTheFileAndCopyViewsDoNot) {
  auto file = OpenFile(kGenericRead | kGenericWrite);
  auto mapping = FileMapping::ForFile(file->descriptor(), file->access(), kPageReadWrite, 0);
  ASSERT_TRUE(mapping);
  MappedView copy = mapping->MapView(kFileMapCopy, 0, 0);
  ASSERT_TRUE(copy);
  std::memcpy(copy.address, "private", 7);
  EXPECT_EQ(devedu::testing::ReadBytes(path_), "original bytes");
  MappedView shared = mapping->MapView(kFileMapWrite, 0, 0);
  ASSERT_TRUE(shared);
  std::memcpy(shared.address, "ORIGINAL", 8);
  EXPECT_TRUE(FlushView(static_cast<char*>(shared.address) + 3, 5));
  EXPECT_TRUE(UnmapView(shared));
  EXPECT_TRUE(UnmapView(copy));
  EXPECT_EQ(devedu::testing::ReadBytes(path_), "ORIGINAL bytes");
}

TEST_F(FileMappingTest, ViewsStayInsideTheMapping) {
  auto file = OpenFile(kGenericRead);
  auto mapping = FileMapping::ForFile(file->descriptor(), file->access(), kPageReadOnly, 0);
  ASSERT_TRUE(mapping);
  EXPECT_EQ(mapping->size(), 14u);
  for (auto [offset, length] : {std::pair<std::uint64_t, size_t>{1, 0}, {0, 15}, {PageSize(), 0}}) {
    EXPECT_FALSE(mapping->MapView(kFileMapRead, offset, length)) << offset << "+" << length;
    EXPECT_EQ(GetLastError(), EINVAL);
  }
}

TEST_F(FileMappingTest, AnEmptyFileCannotBeMappedAndALargerSizeGrowsAWritableOne) {
  devedu::testing::WriteBytes(path_, "");
  auto reader = OpenFile(kGenericRead);
  EXPECT_FALSE(FileMapping::ForFile(reader->descriptor(), reader->access(), kPageReadOnly, 0));
  EXPECT_EQ(GetLastError(), EINVAL);
  EXPECT_FALSE(FileMapping::ForFile(reader->descriptor(), reader->access(), kPageReadOnly, 10));
  EXPECT_EQ(GetLastError(), EACCES);
  auto writer = OpenFile(kGenericRead | kGenericWrite);
  EXPECT_TRUE(FileMapping::ForFile(writer->descriptor(), writer->access(), kPageReadWrite, 10));
  EXPECT_EQ(devedu::testing::ReadBytes(path_), std::string(10, '\0'));
}

TEST(SharedMemoryTest, ANamedObjectIsSharedAndGoneOnceItsCreatorCloses) {
  const std::string name = "devedu-test/mapping-" + std::to_string(getpid());
  auto creator = FileMapping::ForSharedMemory(name, kPageReadWrite, 4096);
  ASSERT_TRUE(creator);
  EXPECT_TRUE(creator->created());
  auto opener = FileMapping::ForSharedMemory(name, kPageReadWrite, 64);
  ASSERT_TRUE(opener);
  EXPECT_FALSE(opener->created());
  EXPECT_EQ(opener->size(), 4096u);

  MappedView written = creator->MapView(kFileMapWrite, 0, 0);
  MappedView read = opener->MapView(kFileMapRead, 0, 0);
  ASSERT_TRUE(written && read);
  std::memcpy(written.address, "shared", 7);
  EXPECT_STREQ(static_cast<const char*>(read.address), "shared");
  UnmapView(written);
  UnmapView(read);

  creator.reset();
  auto next = FileMapping::ForSharedMemory(name, kPageReadWrite, 16);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->created());
}

TEST(SharedMemoryTest, SizeZeroOpensOnlyWhatExistsAndUnnamedMemoryIsPrivate) {
  EXPECT_FALSE(FileMapping::ForSharedMemory("devedu-test-absent", kPageReadWrite, 0));
  EXPECT_EQ(GetLastError(), EINVAL);
  EXPECT_FALSE(FileMapping::ForSharedMemory("", kPageReadWrite, 0));
  auto unnamed = FileMapping::ForSharedMemory("", kPageReadWrite, 100);
  ASSERT_TRUE(unnamed);
  EXPECT_FALSE(unnamed->created());
  MappedView view = unnamed->MapView(kFileMapWrite, 0, 0);
  ASSERT_TRUE(view);
  EXPECT_EQ(view.length, 100u);
  EXPECT_EQ(static_cast<const char*>(view.address)[99], 0);
  UnmapView(view);
}

}  // namespace
