#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "devedu/winint.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::MessageBoxCapture;

class MemoryMappedFileTest : public ::testing::Test {
 protected:
  // Shared memory of `size` bytes under the test's name, read and written.
  BOOL OpenShared(CMemoryMappedFile& file, DWORD size) {
    return file.Open(name_.c_str(), INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, size, 0,
                     FILE_MAP_WRITE, 0, 0);
  }
  static std::string Text(CMemoryMappedFile& file, UINT length) {
    file.Seek(0, CFile::begin);
    std::string text(length, '\0');
    text.resize(file.ReadFile(text.data(), length));
    return text;
  }
  std::string name_ = "devedu-test/mmf-" + std::to_string(getpid());
  MessageBoxCapture boxes_;
};

TEST_F(MemoryMappedFileTest, TwoObjectsOfOneNameShareTheirBytes) {
  CMemoryMappedFile creator;
  CTQMMF opener;
  ASSERT_TRUE(OpenShared(creator, 4096));
  ASSERT_TRUE(OpenShared(opener, 4096));
  creator.WriteFile("quote:1250", 10);
  EXPECT_EQ(Text(opener, 10), "quote:1250");
  EXPECT_EQ(std::memcmp(static_cast<BYTE*>(opener), "quote", 5), 0);
  EXPECT_EQ(opener.GetBufferPtr(CFile::bufferCheck), 0u);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(MemoryMappedFileTest, AnotherProcessOpeningTheNameSeesTheSameMemory) {
  CMemoryMappedFile creator;
  ASSERT_TRUE(OpenShared(creator, 4096));
  creator.WriteFile("ready", 5);
  pid_t child = fork();
  if (child == 0) {
    CMemoryMappedFile opener;
    bool ok = OpenShared(opener, 4096) && Text(opener, 5) == "ready";
    opener.Seek(0, CFile::begin);
    if (ok) opener.WriteFile("reply", 5);
    _exit(ok ? 0 : 1);  // no destructors: the parent's object is the creator
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Text(creator, 5), "reply");
}

TEST_F(MemoryMappedFileTest, AViewWithAllAccessWritesTheSharedMemoryAndTheFile) {
  CMemoryMappedFile writer;
  CMemoryMappedFile reader;
  ASSERT_TRUE(writer.Open(name_.c_str(), INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 4096, 0,
                          FILE_MAP_ALL_ACCESS, 0, 0));
  ASSERT_TRUE(OpenShared(reader, 4096));
  writer.WriteFile("bid=101", 7);
  EXPECT_EQ(Text(reader, 7), "bid=101");

  devedu::testing::ScratchFolder folder;
  const std::string path = folder / "orders.dat";
  devedu::testing::WriteBytes(path, std::string(16, '.'));
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    CMemoryMappedFile file;
    ASSERT_TRUE(file.Open(nullptr, HandleFromDescriptor(fd), PAGE_READWRITE, 0, 0, 0,
                          FILE_MAP_ALL_ACCESS, 0, 0));
    file.WriteFile("ask", 3);
  }
  close(fd);
  EXPECT_EQ(devedu::testing::ReadBytes(path), "ask" + std::string(13, '.'));
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(MemoryMappedFileTest, ANamePlantedForOthersToReadIsNotOpened) {
  const std::string object =
      "/" + name_.substr(0, name_.find('/')) + "_" + name_.substr(name_.find('/') + 1);
  const int planted = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(planted, 0);
  ASSERT_EQ(ftruncate(planted, 4096), 0);
  ASSERT_EQ(fchmod(planted, 0666), 0);
  CMemoryMappedFile file;
  EXPECT_FALSE(OpenShared(file, 4096));
  EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Unable to open shared file\n"});
  close(planted);
  shm_unlink(object.c_str());
}

TEST_F(MemoryMappedFileTest, DetachThenAttachMapsTheSameMapping) {
  CMemoryMappedFile first;
  ASSERT_TRUE(OpenShared(first, 4096));
  first.WriteFile("kept", 4);
  HANDLE mapping = first.Detach();
  EXPECT_EQ(first.m_hFile, CFile::hFileNull);
  EXPECT_EQ(static_cast<BYTE*>(first), nullptr);

  CMemoryMappedFile second;
  ASSERT_TRUE(second.Attach(&mapping, 4096, FILE_MAP_READ, 0, 0));
  EXPECT_EQ(second.m_hFile, mapping);
  EXPECT_EQ(Text(second, 4), "kept");
}

TEST_F(MemoryMappedFileTest, ReadsAndWritesPastTheViewAreCutAtItsEnd) {
  CMemoryMappedFile file;
  ASSERT_TRUE(OpenShared(file, 16));
  EXPECT_EQ(file.GetLength(), 16u);
  file.Seek(12, CFile::begin);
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
  devedu::testing::WriteBytes(path, std::string(8192, '.'));
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    CTQMMF file;
    ASSERT_TRUE(file.Open(nullptr, HandleFromDescriptor(fd), PAGE_READWRITE, 0, 0, 0,
                          FILE_MAP_WRITE, 0, 4096));
    close(fd);  // the mapping keeps its own
    EXPECT_EQ(file.GetLength(), 4096u);
    file.WriteFile("page two", 8);
    // Flush reports through the last error: an offset at the end must not
    // reach the system at all.
    devedu::framework::SetLastError(-7);
    file.Flush(4096, 1);
    EXPECT_EQ(devedu::framework::GetLastError(), -7);
    file.Flush(0, 0);
    EXPECT_EQ(devedu::framework::GetLastError(), 0);
  }
  EXPECT_EQ(devedu::testing::ReadBytes(path).substr(4096, 10), "page two..");
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(MemoryMappedFileTest, FailuresAreShownWithTheirMessages) {
  auto descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  const auto before = descriptors();
  {
    CMemoryMappedFile file;
    EXPECT_FALSE(
        file.Open(name_.c_str(), INVALID_HANDLE_VALUE, 0x01, 0, 4096, 0, FILE_MAP_READ, 0, 0));
    EXPECT_FALSE(file.Open(nullptr, nullptr, PAGE_READONLY, 0, 16, 0, FILE_MAP_READ, 0, 0));
    ASSERT_TRUE(file.Open(name_.c_str(), INVALID_HANDLE_VALUE, PAGE_READONLY, 0, 4096, 0,
                          FILE_MAP_READ, 0, 0));
    EXPECT_FALSE(file.MapViewOfFile(FILE_MAP_WRITE, 0, 0, 4096));
    EXPECT_FALSE(file.MapViewOfFile(FILE_MAP_READ, 0, 8192, 16));
    EXPECT_EQ(static_cast<BYTE*>(file), nullptr);
    EXPECT_TRUE(file.UnmapViewOfFile());
  }
  EXPECT_EQ(descriptors(), before);
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{
                                "Unable to open shared file\n", "Unable to open shared file\n",
                                "Unable to map view of a file", "Unable to map view of a file"}));
  EXPECT_FALSE(CloseMappingHandle(nullptr));
}

}  // namespace
