/*
 * Exercises FileMapping from both sides: file-backed mappings checked against the file's access
 * and the protection asked for, views checked against the mapping's protection and bounds, and
 * shared against copy-on-write views checked by reading the file back. A second fixture gives each
 * test a shared memory name of its own and runs parts of a test in forked children. Those tests
 * check who creates a named object, when its name disappears, and how killed holders, planted
 * objects and racing creators are handled. Failures are checked through GetLastError, which each
 * call under test is expected to set.
 */
#include "framework/files/file_mapping.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "framework/base/last_error.h"
#include "framework/files/share_mode.h"
#include "framework/files/shared_file.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::framework;

class FileMappingTest : public ::testing::Test {
 protected:
  // Every test starts from the 14-byte file "original bytes"; the size check and the expected
  // contents below rely on that length.
  FileMappingTest() { devedu::testing::WriteBytes(path_, "original bytes"); }
  std::unique_ptr<SharedFile> OpenFile(std::uint32_t access) {
    return SharedFile::OpenExisting(path_, access, kFileShareRead | kFileShareWrite);
  }
  devedu::testing::ScratchFolder folder_;
  // folder_ is declared before path_, so the folder exists when path_ is built from it; swapping
  // the two members would read an unconstructed folder.
  std::string path_ = folder_ / "mapped.bin";
};

// One row per pair of file access and mapping protection, with the error expected for that pair.
struct ProtectionCase {
  std::uint32_t file_access;
  std::uint32_t protection;
  int error;  // 0: the mapping is made
};

TEST_F(FileMappingTest, AProtectionNeedsTheFileAccessItImplies) {
  // The rows show that write-copy needs only read access while read-write needs write access too,
  // and that with no access even read-only is refused; a protection value that is not accepted at
  // all gives EINVAL.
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
    // The file's own access is passed so that ForFile can refuse a mismatch itself with EACCES.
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

// A view may ask for no more than the mapping's protection allows: a copy view fits read-only and
// write-copy mappings, a write view needs read-write, and an access with no read, write or copy
// bit is EINVAL.
TEST_F(FileMappingTest, AViewAccessNeedsTheProtectionItImplies) {
  const ViewCase cases[] = {
      {kPageReadOnly, kFileMapRead, 0},
      {kPageReadOnly, kFileMapWrite, EACCES},
      {kPageReadOnly, kFileMapCopy, 0},
      {kPageReadWrite, kFileMapAllAccess, 0},
      {kPageReadOnly, kFileMapAllAccess, EACCES},
      {kPageWriteCopy, kFileMapAllAccess, EACCES},
      {kPageWriteCopy, kFileMapCopy, 0},
      {kPageWriteCopy, kFileMapWrite, EACCES},
      {kPageReadOnly, kFileMapExecute | kFileMapRead, EACCES},
      {kPageReadOnly, 0, EINVAL},
  };
  auto file = OpenFile(kGenericRead | kGenericWrite);
  ASSERT_TRUE(file);
  for (const ViewCase& c : cases) {
    // A fresh mapping for each row, all over one read-write handle, so only the protection changes
    // between rows.
    auto mapping = FileMapping::ForFile(file->descriptor(), file->access(), c.protection, 0);
    ASSERT_TRUE(mapping);
    // Offset 0 with length 0 asks for the whole mapping.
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
  // The copy view is written first, and the file is read right away to show that its write reached
  // only private memory.
  MappedView copy = mapping->MapView(kFileMapCopy, 0, 0);
  ASSERT_TRUE(copy);
  std::memcpy(copy.address, "private", 7);
  EXPECT_EQ(devedu::testing::ReadBytes(path_), "original bytes");
  MappedView shared = mapping->MapView(kFileMapWrite, 0, 0);
  ASSERT_TRUE(shared);
  std::memcpy(shared.address, "ORIGINAL", 8);
  // The flushed range starts 3 bytes into the view, so an address that is not on a page boundary
  // is expected to be accepted.
  EXPECT_TRUE(FlushView(static_cast<char*>(shared.address) + 3, 5));
  EXPECT_TRUE(UnmapView(shared));
  EXPECT_TRUE(UnmapView(copy));
  // Once both views are gone only the shared write remains: "ORIGINAL" over the first 8 bytes of
  // "original bytes".
  EXPECT_EQ(devedu::testing::ReadBytes(path_), "ORIGINAL bytes");
}

TEST_F(FileMappingTest, EveryWriteAccessIsSharedAndOnlyACopyAloneIsPrivate) {
  const struct {
    std::uint32_t access;
    bool shared;
  } cases[] = {
      {kFileMapWrite, true},
      {kFileMapAllAccess, true},
      {kFileMapWrite | kFileMapRead, true},
      {kFileMapCopy | kFileMapWrite, true},
      {kFileMapCopy, false},
  };
  auto file = OpenFile(kGenericRead | kGenericWrite);
  auto mapping = FileMapping::ForFile(file->descriptor(), file->access(), kPageReadWrite, 0);
  ASSERT_TRUE(mapping);
  for (const auto& c : cases) {
    // The file is rewritten each round so that a shared write from an earlier row cannot hide a
    // private one.
    devedu::testing::WriteBytes(path_, "original bytes");
    MappedView view = mapping->MapView(c.access, 0, 0);
    ASSERT_TRUE(view) << std::hex << c.access;
    std::memcpy(view.address, "CHANGED!", 8);
    EXPECT_TRUE(UnmapView(view));
    // Copy combined with write counts as a write and reaches the file; only the copy bit on its
    // own stays private.
    EXPECT_EQ(devedu::testing::ReadBytes(path_), c.shared ? "CHANGED! bytes" : "original bytes")
        << std::hex << c.access;
  }
}

TEST_F(FileMappingTest, ViewsStayInsideTheMapping) {
  auto file = OpenFile(kGenericRead);
  auto mapping = FileMapping::ForFile(file->descriptor(), file->access(), kPageReadOnly, 0);
  ASSERT_TRUE(mapping);
  // The mapping is as large as the file, 14 bytes, not rounded up to a page.
  EXPECT_EQ(mapping->size(), 14u);
  // Offset 1 is not on a page boundary, 15 bytes is one past the 14-byte mapping, and an offset of
  // one page starts past its end; each is EINVAL.
  for (auto [offset, length] : {std::pair<std::uint64_t, size_t>{1, 0}, {0, 15}, {PageSize(), 0}}) {
    EXPECT_FALSE(mapping->MapView(kFileMapRead, offset, length)) << offset << "+" << length;
    EXPECT_EQ(GetLastError(), EINVAL);
  }
}

TEST_F(FileMappingTest, AnEmptyFileCannotBeMappedAndALargerSizeGrowsAWritableOne) {
  devedu::testing::WriteBytes(path_, "");
  auto reader = OpenFile(kGenericRead);
  // Size 0 takes the file's own size, which is 0 here, so there is nothing to map.
  EXPECT_FALSE(FileMapping::ForFile(reader->descriptor(), reader->access(), kPageReadOnly, 0));
  EXPECT_EQ(GetLastError(), EINVAL);
  // Ten bytes would grow the file, which a read-only protection may not do, hence EACCES rather
  // than EINVAL.
  EXPECT_FALSE(FileMapping::ForFile(reader->descriptor(), reader->access(), kPageReadOnly, 10));
  EXPECT_EQ(GetLastError(), EACCES);
  auto writer = OpenFile(kGenericRead | kGenericWrite);
  EXPECT_TRUE(FileMapping::ForFile(writer->descriptor(), writer->access(), kPageReadWrite, 10));
  // The read-write mapping of 10 bytes has grown the empty file to 10 zero bytes.
  EXPECT_EQ(devedu::testing::ReadBytes(path_), std::string(10, '\0'));
}

// A name of its own for each test, and the means to run parts of it in
// other processes.
class SharedMemoryTest : public ::testing::Test {
 protected:
  // Unlinks the test's name so an object a failed test left behind does not reach the next run.
  ~SharedMemoryTest() override { shm_unlink(("/" + name_).c_str()); }

  std::unique_ptr<FileMapping> Open(std::uint64_t size) {
    return FileMapping::ForSharedMemory(name_, kPageReadWrite, size);
  }
  // Named shared memory objects appear as files under /dev/shm, so stat there tells whether the
  // name still exists.
  bool NameExists() const {
    struct stat info {};
    return stat(("/dev/shm/" + name_).c_str(), &info) == 0;
  }
  // The first bytes of a fresh view of `mapping`.
  static std::string Bytes(const FileMapping& mapping, size_t length) {
    MappedView view = mapping.MapView(kFileMapRead, 0, length);
    // A failed map yields a marker string, so the comparison in the test fails readably instead of
    // reading through a null address.
    if (!view) return "(no view)";
    std::string bytes(static_cast<const char*>(view.address), length);
    UnmapView(view);
    return bytes;
  }
  static void Put(const FileMapping& mapping, const std::string& bytes) {
    // A failed ASSERT here only returns from Put; the calling test carries on and fails at its own
    // checks.
    MappedView view = mapping.MapView(kFileMapWrite, 0, bytes.size());
    ASSERT_TRUE(view);
    std::memcpy(view.address, bytes.data(), bytes.size());
    UnmapView(view);
  }

  // Runs `body` in a child process, which ends without running destructors
  // once the body returns (exit status 0 when it returned true).
  static pid_t InChild(const std::function<bool()>& body) {
    const pid_t child = fork();
    // _exit skips destructors, so the child never runs the fixture's shm_unlink or closes the
    // parent's mappings a second time.
    if (child == 0) _exit(body() ? 0 : 1);
    return child;
  }
  static bool Succeeded(pid_t child) {
    int status = 0;
    // False for a failed fork (child -1), a failed wait, a death by signal or a nonzero exit
    // status.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }

  // The process id and test name keep names apart between test processes running at once and
  // between tests.
  std::string name_ = "devedu-test-shm-" + std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(SharedMemoryTest, ANamedObjectIsSharedAndGoneOnceAllItsMappingsClose) {
  auto creator = Open(4096);
  ASSERT_TRUE(creator);
  EXPECT_TRUE(creator->created());
  // The second open finds the existing name: it is not the creator and reports the creator's 4096
  // bytes, not its own request of 64.
  auto opener = Open(64);
  ASSERT_TRUE(opener);
  EXPECT_FALSE(opener->created());
  EXPECT_EQ(opener->size(), 4096u);

  MappedView written = creator->MapView(kFileMapWrite, 0, 0);
  MappedView read = opener->MapView(kFileMapRead, 0, 0);
  ASSERT_TRUE(written && read);
  // Seven bytes copy the terminating NUL as well, so the reader can compare a C string.
  std::memcpy(written.address, "shared", 7);
  EXPECT_STREQ(static_cast<const char*>(read.address), "shared");
  UnmapView(written);
  UnmapView(read);

  creator.reset();
  opener.reset();
  EXPECT_FALSE(NameExists());
  // With both mappings closed the name is gone, so this open creates a new object of the size it
  // asks for.
  auto next = Open(16);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->created());
  EXPECT_EQ(next->size(), 16u);
}

TEST_F(SharedMemoryTest, ANameLivesWhileAnyMappingOfItIsOpen) {
  auto creator = Open(4096);
  auto opener = Open(4096);
  ASSERT_TRUE(creator && opener);
  Put(*opener, "kept");
  creator.reset();  // the creator goes first
  EXPECT_TRUE(NameExists());
  auto later = Open(4096);
  ASSERT_TRUE(later);
  EXPECT_FALSE(later->created());
  EXPECT_EQ(Bytes(*later, 4), "kept");
  opener.reset();
  EXPECT_TRUE(NameExists());
  later.reset();
  EXPECT_FALSE(NameExists());
  // Size 0 can only open an existing name, and none is left, so EINVAL.
  EXPECT_FALSE(Open(0));
  EXPECT_EQ(GetLastError(), EINVAL) << "nothing left to open";
}

TEST_F(SharedMemoryTest, AnObjectWhoseHoldersWereKilledIsNeverReused) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The child maps and writes "stale", reports through the pipe, then waits in pause() until it is
  // killed, so its mapping is never closed normally.
  const pid_t child = InChild([&] {
    auto mapping = Open(4096);
    if (mapping) Put(*mapping, "stale");
    const char done = mapping ? 1 : 0;
    if (write(ready[1], &done, 1) != 1) return false;
    pause();
    return true;
  });
  ASSERT_GT(child, 0);
  char done = 0;
  // Blocking on the pipe keeps the kill from landing before the child has mapped and written.
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  ASSERT_EQ(done, 1);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);

  auto fresh = Open(64);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->created());
  EXPECT_EQ(fresh->size(), 64u);
  // The new object must be zero-filled, not the killed child's "stale" bytes.
  EXPECT_EQ(Bytes(*fresh, 5), std::string(5, '\0'));
}

TEST_F(SharedMemoryTest, AKilledHolderLeavesTheObjectToTheOthers) {
  // The parent's mapping stays open here, so the object must outlive the killed child and keep its
  // write.
  auto holder = Open(4096);
  ASSERT_TRUE(holder);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = InChild([&] {
    auto mapping = Open(4096);
    if (mapping) Put(*mapping, "from the child");
    const char done = mapping ? 1 : 0;
    if (write(ready[1], &done, 1) != 1) return false;
    pause();
    return true;
  });
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);

  auto later = Open(4096);
  ASSERT_TRUE(later);
  EXPECT_FALSE(later->created());
  EXPECT_EQ(Bytes(*later, 14), "from the child");
}

TEST_F(SharedMemoryTest, AForkedChildClosingItsParentsMappingLeavesTheNameAlone) {
  auto mapping = Open(4096);
  ASSERT_TRUE(mapping);
  Put(*mapping, "parent");
  // The child's reset runs the FileMapping destructor on a forked copy; the name must survive
  // because the parent still holds its mapping.
  EXPECT_TRUE(Succeeded(InChild([&] {
    mapping.reset();
    return true;
  })));
  EXPECT_TRUE(NameExists());
  auto later = Open(4096);
  ASSERT_TRUE(later);
  EXPECT_FALSE(later->created());
  EXPECT_EQ(Bytes(*later, 6), "parent");
}

TEST_F(SharedMemoryTest, ProcessesCreatingOneNewNameAtOnceShareOneObject) {
  constexpr int kProcesses = 6;
  // The race is narrow: it is run a number of times.
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
      // Each child closes its copy of the write end; read returns 0 only once the parent closes
      // its own too, releasing all children at the same moment.
      children.push_back(InChild([&] {
        close(start[1]);
        char go = 0;
        if (read(start[0], &go, 1) != 0) return false;  // released all at once
        auto mapping = Open(4096);
        if (!mapping) return false;
        MappedView view = mapping->MapView(kFileMapWrite, 0, 0);
        if (!view) return false;
        // Each one counts itself in, then waits for all the others: in two
        // objects the count never reaches them all.
        auto* count = static_cast<std::atomic<int>*>(view.address);
        count->fetch_add(1);
        // Waits up to 10000 rounds of 1 ms for the count to reach every process.
        for (int wait = 0; wait < 10000 && count->load() < kProcesses; ++wait) usleep(1000);
        return count->load() == kProcesses;
      }));
    }
    close(start[0]);
    close(start[1]);
    for (pid_t child : children) EXPECT_TRUE(Succeeded(child));
    EXPECT_FALSE(NameExists()) << "the last one to close removes the name";
    // Removes the name in case a failed round left it, so the next round creates afresh.
    shm_unlink(("/" + name_).c_str());
  }
}

TEST_F(SharedMemoryTest, AnObjectOthersCouldOpenIsRefusedAndLeftAlone) {
  const struct {
    const char* what;
    mode_t mode;
    uid_t owner;  // 0: the effective user
  } cases[] = {
      {"writable by all", 0666, 0},
      {"readable by the group", 0640, 0},
      {"writable by others", 0602, 0},
      {"another user's", 0600, 65534},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string object = "/" + name_;
    // O_EXCL makes the test the creator of the planted object, with contents and size it then
    // checks.
    const int planted = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(planted, 0);
    ASSERT_EQ(ftruncate(planted, 16), 0);
    ASSERT_EQ(pwrite(planted, "planted", 7, 0), 7);
    ASSERT_EQ(fchmod(planted, c.mode), 0);
    if (c.owner != 0 && (geteuid() != 0 || fchown(planted, c.owner, static_cast<gid_t>(-1)) != 0)) {
      close(planted);
      shm_unlink(object.c_str());
      continue;  // only the superuser can give an object away
    }
    EXPECT_FALSE(Open(4096));
    EXPECT_EQ(GetLastError(), EACCES);
    EXPECT_TRUE(NameExists()) << "someone else's object is not removed";
    struct stat info {};
    ASSERT_EQ(fstat(planted, &info), 0);
    // Still 16 bytes, so the refused Open(4096) neither truncated nor grew the object.
    EXPECT_EQ(info.st_size, 16) << "nor resized";
    close(planted);
    shm_unlink(object.c_str());
  }
}

TEST_F(SharedMemoryTest, SomethingOtherThanAnObjectUnderTheNameIsRefused) {
  const std::string path = "/dev/shm/" + name_;
  // A FIFO under the object's path stands where a shared memory object would be.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(Open(4096));
  EXPECT_EQ(GetLastError(), EACCES);
  unlink(path.c_str());
}

TEST_F(SharedMemoryTest, SizeZeroOpensOnlyWhatExistsAndUnnamedMemoryIsPrivate) {
  EXPECT_FALSE(FileMapping::ForSharedMemory("devedu-test-absent", kPageReadWrite, 0));
  EXPECT_EQ(GetLastError(), EINVAL);
  // An empty name with size 0 has neither a name to open nor anything to create.
  EXPECT_FALSE(FileMapping::ForSharedMemory("", kPageReadWrite, 0));
  // An empty name with a size gives unnamed memory: never reported as created, sized exactly as
  // asked, and zero-filled.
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
