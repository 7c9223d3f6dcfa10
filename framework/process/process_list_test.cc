/*
 * Tests the POSIX process list and KillProcess. The real listing must include this process under
 * its executable's file name. A hand-built process folder checks the order in which names are
 * sought and which entries are skipped. KillProcess is checked on refused ids and on a forked
 * child that must die by SIGKILL.
 */
#include "framework/process/process_list.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "framework/base/last_error.h"
#include "framework/process/module_path.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::framework;
namespace fs = std::filesystem;

TEST(ProcessListTest, ListsThisProcessByItsExecutableNameInAscendingIdOrder) {
  ProcessList list = ListProcesses();
  ASSERT_EQ(list.status, ProcessListStatus::kListed);
  EXPECT_TRUE(std::is_sorted(list.processes.begin(), list.processes.end(),
                             [](const auto& a, const auto& b) { return a.id < b.id; }));
  auto self = std::find_if(list.processes.begin(), list.processes.end(),
                           [](const auto& p) { return p.id == static_cast<unsigned>(getpid()); });
  ASSERT_NE(self, list.processes.end());
  // ExecutablePath reads this process's exe link, so its file name is what the listing must report
  // for this process.
  EXPECT_EQ(self->executable_name, fs::path(ExecutablePath()).filename().string());
}

// A process folder laid out by hand: each way a name is found, and entries
// that are not processes.
class FakeProcessFolderTest : public ::testing::Test {
 protected:
  // Writes one file of a fake process's folder, creating the folder on first use.
  void Process(const std::string& id, const std::string& file, const std::string& contents) {
    fs::create_directories(folder_ / id);
    devedu::testing::WriteBytes(folder_ / (id + "/" + file), contents);
  }
  void Executable(const std::string& id, const std::string& target) {
    fs::create_directories(folder_ / id);
    // The link target need not exist: readlink returns only its text, and that text is all the
    // listing reads.
    fs::create_symlink(target, folder_ / (id + "/exe"));
  }
  devedu::testing::ScratchFolder folder_;
};

TEST_F(FakeProcessFolderTest, NamesComeFromTheExecutableThenTheCommandLineThenTheShortName) {
  // Process 100 has an exe link, so its comm file is never read, and the " (deleted)" mark is
  // stripped.
  Executable("100", "/opt/client/Trader.exe (deleted)");
  Process("100", "comm", "Trader\n");
  // The length 31 keeps the embedded NUL bytes, and the listing takes the text up to the first
  // one.
  Process("42", "cmdline", std::string("/usr/local/bin/feed.bin\0--port\0", 31));
  Process("7", "comm", "kworker/0:1\n");
  // An empty command line makes process 7 fall back to its comm file, with the newline dropped.
  Process("7", "cmdline", "");
  // "self" and "12x" are not ids, and 9 has neither a link nor a name file, so none of them is
  // listed.
  Process("self", "comm", "not a process\n");
  Process("12x", "comm", "not a process\n");
  Process("9", "status", "ended: no name left\n");
  ScopedProcessFolder fake(folder_.path());

  ProcessList list = ListProcesses();
  ASSERT_EQ(list.status, ProcessListStatus::kListed);
  ASSERT_EQ(list.processes.size(), 3u);
  // Numeric order puts 7, 42, 100, the reverse of the folder names sorted as text.
  EXPECT_EQ(list.processes[0].id, 7u);
  EXPECT_EQ(list.processes[0].executable_name, "kworker/0:1");
  EXPECT_EQ(list.processes[1].id, 42u);
  EXPECT_EQ(list.processes[1].executable_name, "feed.bin");
  EXPECT_EQ(list.processes[2].id, 100u);
  EXPECT_EQ(list.processes[2].executable_name, "Trader.exe");
}

TEST_F(FakeProcessFolderTest, AnUnreadableFolderAndAnEmptyOneAreToldApart) {
  {
    // A folder that does not exist makes opendir fail, giving kCannotList.
    ScopedProcessFolder missing(folder_ / "missing");
    EXPECT_EQ(ListProcesses().status, ProcessListStatus::kCannotList);
  }
  // Nothing was created in the scratch folder, so it opens but yields no entries.
  ScopedProcessFolder empty(folder_.path());
  ProcessList list = ListProcesses();
  EXPECT_EQ(list.status, ProcessListStatus::kNoProcessListed);
  EXPECT_TRUE(list.processes.empty());
}

TEST(KillProcessTest, RefusesIdsThatNameGroupsOrEveryProcess) {
  // 0 is refused outright; INT_MAX + 1 and UINT_MAX would become negative pid_t values.
  for (unsigned id : {0u, static_cast<unsigned>(INT_MAX) + 1, UINT_MAX}) {
    EXPECT_FALSE(KillProcess(id)) << id;
    EXPECT_EQ(GetLastError(), EINVAL) << id;
  }
}

TEST(KillProcessTest, KillsAChildAtOnce) {
  pid_t child = fork();
  // The child sleeps in pause until a signal arrives; it reaches _exit only if it wakes without
  // being killed.
  if (child == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(child, 0);
  EXPECT_TRUE(KillProcess(static_cast<unsigned>(child)));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Death by SIGKILL shows as a signal termination, not as an exit.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // Once reaped, the id names no process, so a second kill fails with ESRCH.
  EXPECT_FALSE(KillProcess(static_cast<unsigned>(child)));
  EXPECT_EQ(GetLastError(), ESRCH);
}

}  // namespace
