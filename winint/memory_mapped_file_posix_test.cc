/*
 * POSIX tests: a forked child opening the same shared-memory name reads and answers the parent's
 * bytes, and an existing object under that name that others may read is refused.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devedu/winint.h"
#include "winint/memory_mapped_file_test_support.h"

namespace {

using devedu::testing::MemoryMappedFileTest;

TEST_F(MemoryMappedFileTest, AnotherProcessOpeningTheNameSeesTheSameMemory) {
  CMemoryMappedFile creator;
  ASSERT_TRUE(OpenShared(creator, 4096));
  creator.WriteFile("ready", 5);
  pid_t child = fork();
  if (child == 0) {
    CMemoryMappedFile opener;
    bool ok = OpenShared(opener, 4096) && Text(opener, 5) == "ready";
    // Text left the position at 5; rewinding makes the reply overwrite ready.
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

TEST_F(MemoryMappedFileTest, ANamePlantedForOthersToReadIsNotOpened) {
  // The shared-memory object name expected for name_: devedu-test/mmf-42 becomes
  // /devedu-test_mmf-42.
  const std::string object =
      "/" + name_.substr(0, name_.find('/')) + "_" + name_.substr(name_.find('/') + 1);
  const int planted = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(planted, 0);
  ASSERT_EQ(ftruncate(planted, 4096), 0);
  // The object is created as 0600 and then opened to everyone, so OpenShared must refuse it.
  ASSERT_EQ(fchmod(planted, 0666), 0);
  CMemoryMappedFile file;
  EXPECT_FALSE(OpenShared(file, 4096));
  EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Unable to open shared file\n"});
  close(planted);
  shm_unlink(object.c_str());
}

}  // namespace
