/*
 * Exercises TQ_UT_FindProcess, TQ_UT_ExitProcess and devedu::FindProcesses on Linux, where a
 * process's executable name is read from its /proc entry. SleepersTest copies /bin/sleep under two
 * names that carry this process's id, starts children running them, and kills and collects
 * whatever is left in its destructor. The last test points the process folder at a missing folder
 * and then at an empty one, and checks the two message boxes shown.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devedu/tq_ut.h"
#include "framework/process/module_path.h"
#include "framework/process/process_list.h"
#include "framework/testing/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ExecutableNameOf(DWORD id) {
  std::error_code error;
  // On failure the error_code overload returns an empty path, so an unknown id gives an empty
  // name.
  return fs::read_symlink("/proc/" + std::to_string(id) + "/exe", error).filename().string();
}

// Sleeping children of a program copied under a name no other process has;
// whatever is left of them is killed and collected at the end.
class SleepersTest : public ::testing::Test {
 protected:
  SleepersTest() {
    fs::copy_file("/bin/sleep", program_);
    fs::copy_file("/bin/sleep", other_program_);
  }
  ~SleepersTest() override {
    for (pid_t child : children_) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }

  // Starts one and returns once it runs the program (the pipe closes on exec).
  pid_t Start(const std::string& program) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
      execl(program.c_str(), program.c_str(), "60", static_cast<char*>(nullptr));
      // Reached only when exec fails; _exit skips the forked copy's destructors and exit handlers.
      _exit(127);
    }
    // The parent's write end must close before the read, or the read would never see end of file.
    // It returns once the child has exec'd, which closes the child's copy, or has exited.
    close(ready[1]);
    char byte;
    [[maybe_unused]] ssize_t ignored = read(ready[0], &byte, 1);
    close(ready[0]);
    children_.push_back(child);
    return child;
  }

  // True when `child` was killed (and collects it), false while it runs. A
  // kill is delivered before the call that sent it returns; the wait only
  // covers the child's teardown.
  bool Killed(pid_t child) {
    int status = 0;
    // Polls up to 100 times, 5 ms apart, about half a second in all, before reporting the child as
    // still running.
    for (int i = 0; i < 100; ++i) {
      if (waitpid(child, &status, WNOHANG) == child) {
        // Dropped so the destructor does not kill or wait on an id that has already been
        // collected.
        std::erase(children_, child);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      }
      usleep(5000);
    }
    return false;
  }

  devedu::testing::ScratchFolder folder_;
  std::string name_ = "devedu-sleeper-" + std::to_string(getpid()) + ".exe";
  // folder_ and name_ are declared above, so both are built before this path is formed from them.
  std::string program_ = folder_ / name_;
  std::string other_name_ = "devedu-other-" + std::to_string(getpid()) + ".exe";
  std::string other_program_ = folder_ / other_name_;
  std::vector<pid_t> children_;
};

TEST(FindProcessTest, FindsAProcessOfThisExecutableIgnoringCase) {
  const std::string own = fs::path(devedu::framework::ExecutablePath()).filename().string();
  DWORD id = TQ_UT_FindProcess(Upper(own).c_str());
  ASSERT_NE(id, 0u);
  // The lowest matching id is returned, and this process itself matches, so the result cannot
  // exceed its own id.
  EXPECT_LE(id, static_cast<DWORD>(getpid())) << "the first in id order";
  EXPECT_EQ(ExecutableNameOf(id), own);
  EXPECT_EQ(TQ_UT_FindProcess(nullptr), 0u);
}

TEST_F(SleepersTest, TheWholeNameMustMatch) {
  pid_t child = Start(program_);
  EXPECT_EQ(TQ_UT_FindProcess(Upper(name_).c_str()), static_cast<DWORD>(child));
  // Neither the name without its extension nor a longer name matches.
  EXPECT_EQ(TQ_UT_FindProcess(fs::path(name_).stem().c_str()), 0u);
  EXPECT_EQ(TQ_UT_FindProcess(("x" + name_).c_str()), 0u);
}

TEST_F(SleepersTest, ExitProcessEndsOnlyTheProcessItNames) {
  pid_t first = Start(program_);
  pid_t second = Start(program_);
  pid_t other = Start(other_program_);
  ASSERT_GT(first, 0);
  const pid_t lower = std::min(first, second);
  const pid_t higher = std::max(first, second);
  EXPECT_EQ(devedu::FindProcesses(name_.c_str()),
            (std::vector<DWORD>{static_cast<DWORD>(lower), static_cast<DWORD>(higher)}));

  TQ_UT_ExitProcess(nullptr, 0);
  // A nonzero id is used as given, and the name is ignored.
  TQ_UT_ExitProcess(name_.c_str(), static_cast<DWORD>(other));  // the id counts
  EXPECT_TRUE(Killed(other));
  EXPECT_FALSE(Killed(lower));
  TQ_UT_ExitProcess(Upper(name_).c_str(), 0);  // the first of two by id order
  EXPECT_TRUE(Killed(lower));
  EXPECT_FALSE(Killed(higher));
}

TEST(FindProcessTest, AnUnreadableOrEmptyProcessListIsShown) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::MessageBoxCapture boxes;
  {
    devedu::framework::ScopedProcessFolder missing(folder / "missing");
    EXPECT_EQ(TQ_UT_FindProcess("init"), 0u);
    // ExitProcess shows no box here, so only two boxes are expected.
    TQ_UT_ExitProcess("init", 0);
  }
  {
    devedu::framework::ScopedProcessFolder empty(folder.path());
    EXPECT_EQ(TQ_UT_FindProcess("init"), 0u);
  }
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"SystemError:CreateToolhelp32Snapshot == null",
                                                     "SystemError:Process32First == FALSE"}));
}

}  // namespace
