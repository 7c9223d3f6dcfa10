/*
 * Tests SpawnProgram on POSIX: it runs the file already opened rather than whatever its path names
 * later, the programs it starts end up neither as children nor as zombies of the test process, and
 * a start that fails returns -1 with the last error set. The fixture writes small shell scripts
 * into a scratch folder. Each script records its tag, its process id and its arguments in an
 * output file. Because the started programs are not children, the tests cannot wait on them and
 * instead poll for that output file.
 */
#include "framework/process/spawn.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::GetLastError;
using devedu::framework::InputFile;
using devedu::framework::ScopedFault;
using devedu::framework::SpawnProgram;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

// The ids of this process's children, from every thread's list; a zombie
// stays listed until it is collected.
std::vector<int> ChildrenOfThisProcess() {
  std::vector<int> children;
  // A process is listed in the children file of the thread that forked it, so the file of every
  // thread is read.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    for (int pid = 0; list >> pid;) children.push_back(pid);
  }
  return children;
}

class SpawnTest : public ::testing::Test {
 protected:
  // The mode is set after the bytes are written, so 0600 yields a file whose start must fail for
  // lack of the execute bit.
  std::string WriteProgram(const std::string& name, const std::string& bytes, mode_t mode) {
    std::string path = folder_ / name;
    WriteBytes(path, bytes);
    chmod(path.c_str(), mode);
    return path;
  }
  // A program that writes its tag, its process id and its arguments to
  // `out` (whole or not at all) and ends.
  std::string Script(const std::string& tag, const std::string& out = "out") const {
    // The script writes a ".new" file and renames it into place, so a reader never sees half an
    // output; tag and folder are put in single quotes and so must not contain one. For arguments
    // "a b" and "$HOME" it writes "checked:1234:a b|$HOME|", where 1234 is $$, the id of the shell
    // that runs the script.
    std::string partial = "'" + (folder_ / out) + ".new'";
    return "#!/bin/sh\nprintf '" + tag + ":%s:' $$ > " + partial + "\nprintf '%s|' \"$@\" >> " +
           partial + "\nmv " + partial + " '" + (folder_ / out) + "'\n";
  }
  // What a started program wrote to `out`, once it has: it is no child of
  // this process, so it is waited for by its output.
  std::string WaitForOutput(const std::string& out = "out") const {
    // Polls at most 1000 times 10 ms, about ten seconds; after that the read of a missing file
    // gives an empty text and the test fails by mismatch instead of hanging.
    for (int tries = 0; tries < 1000 && !std::filesystem::exists(folder_ / out); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadBytes(folder_ / out);
  }

  ScratchFolder folder_;
};

TEST_F(SpawnTest, RunsTheOpenFileEvenAfterItsNameIsReplaced) {
  std::string path = WriteProgram("prog", Script("checked"), 0700);
  auto program = InputFile::Open(path);
  ASSERT_TRUE(program);
  WriteProgram("other", Script("swapped"), 0700);
  // The path now names the "swapped" script, while the descriptor still refers to the first file.
  ASSERT_EQ(rename((folder_ / "other").c_str(), path.c_str()), 0);

  int pid = SpawnProgram(*program, {path, "a b", "$HOME"});
  ASSERT_GT(pid, 0);
  // "checked" shows that the opened file ran, and the matching id shows the returned pid is that
  // process; "a b" arriving whole and "$HOME" unexpanded show that arguments pass through no
  // shell.
  EXPECT_EQ(WaitForOutput(), "checked:" + std::to_string(pid) + ":a b|$HOME|");
}

TEST_F(SpawnTest, StartedProgramsAreNoChildrenAndLeaveNoZombies) {
  constexpr int kStarts = 5;
  std::vector<int> pids;
  for (int i = 0; i < kStarts; ++i) {
    std::string out = "out" + std::to_string(i);
    auto program =
        InputFile::Open(WriteProgram("prog" + std::to_string(i), Script("p", out), 0700));
    ASSERT_TRUE(program);
    // Only argv[0] is given, so "$@" is empty and printf '%s|' still prints one bar, giving
    // "p:<pid>:|".
    pids.push_back(SpawnProgram(*program, {"prog"}));
    ASSERT_GT(pids.back(), 0);
  }
  for (int i = 0; i < kStarts; ++i) {
    EXPECT_EQ(WaitForOutput("out" + std::to_string(i)), "p:" + std::to_string(pids[i]) + ":|");
  }
  std::vector<int> children = ChildrenOfThisProcess();
  for (int pid : pids) {
    EXPECT_EQ(std::count(children.begin(), children.end(), pid), 0) << pid;
    // With WNOHANG, a result of -1 with ECHILD means the pid is no child of this process, neither
    // running nor a zombie.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << pid;
    EXPECT_EQ(errno, ECHILD) << pid;
  }
  // Nor is the intermediate process that started them left behind.
  EXPECT_EQ(children, std::vector<int>{});
}

TEST_F(SpawnTest, ReportsProgramsThatCannotStart) {
  auto not_executable = InputFile::Open(WriteProgram("plain", Script("x"), 0600));
  // 64 bytes with neither "#!" nor any executable format make the exec fail with ENOEXEC even
  // though the file may be executed.
  auto not_a_program = InputFile::Open(WriteProgram("junk", std::string(64, '\x07'), 0700));
  ASSERT_TRUE(not_executable && not_a_program);
  EXPECT_EQ(SpawnProgram(*not_executable, {"plain"}), -1);
  EXPECT_EQ(GetLastError(), EACCES);
  EXPECT_EQ(SpawnProgram(*not_a_program, {"junk"}), -1);
  EXPECT_EQ(GetLastError(), ENOEXEC);

  auto fine = InputFile::Open(WriteProgram("fine", Script("x"), 0700));
  // For its scope, the fault point makes SpawnProgram fail with EAGAIN before it starts anything.
  ScopedFault fault(FaultPoint::kSpawn, EAGAIN);
  EXPECT_EQ(SpawnProgram(*fine, {"fine"}), -1);
  EXPECT_EQ(GetLastError(), EAGAIN);
}

}  // namespace
