/*
 * Tests `RunChildProcess` with standard POSIX programs. The tests cover separate collection of
 * standard output and standard error, arguments passed without a shell, input larger than a pipe
 * holds, a child that never reads its input, an end caused by a signal, a kill at the time limit,
 * the working folder and environment, and failure to start. In the start failures the last error
 * is read back, once from the system and once from an injected spawn fault.
 */
#include "framework/process/child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace devedu::framework {
namespace {

std::optional<ChildOutcome> RunShell(const std::string& script, const ChildOptions& options = {}) {
  // "sh" is passed as the name the program sees as its own.
  return RunChildProcess("/bin/sh", {"sh", "-c", script}, options);
}

TEST(ChildProcessTest, CollectsBothOutputsAndTheExitCode) {
  std::optional<ChildOutcome> outcome = RunShell("echo out; echo err >&2; exit 3");
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->exited());
  EXPECT_EQ(outcome->exit_code, 3);
  EXPECT_EQ(outcome->output, "out\n");
  EXPECT_EQ(outcome->errors, "err\n");
}

TEST(ChildProcessTest, ArgumentsReachTheProgramUninterpreted) {
  std::optional<ChildOutcome> outcome =
      RunChildProcess("/bin/echo", {"echo", "$HOME", "a b", "';'"});
  ASSERT_TRUE(outcome.has_value());
  // With no shell in between, `$HOME` and the quotes are printed exactly as given.
  EXPECT_EQ(outcome->output, "$HOME a b ';'\n");
}

TEST(ChildProcessTest, FeedsInputLargerThanAPipeHolds) {
  ChildOptions options;
  // One MiB of input is more than a pipe holds, so writing input and reading output have to
  // interleave.
  options.input = std::string(1 << 20, 'x');
  std::optional<ChildOutcome> outcome = RunChildProcess("/bin/cat", {}, options);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->exit_code, 0);
  EXPECT_EQ(outcome->output, options.input);
}

TEST(ChildProcessTest, AChildThatIgnoresItsInputIsNoFailure) {
  ChildOptions options;
  options.input = std::string(1 << 20, 'x');
  // `/bin/true` exits without reading, so writing its input fails. The run must still give an
  // outcome with exit code 0.
  std::optional<ChildOutcome> outcome = RunChildProcess("/bin/true", {}, options);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->exit_code, 0);
}

TEST(ChildProcessTest, ReportsTheSignalThatEndedIt) {
  std::optional<ChildOutcome> outcome = RunShell("kill -SEGV $$");
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->exited());
  EXPECT_EQ(outcome->signal, SIGSEGV);
}

TEST(ChildProcessTest, KillsAChildAtTheTimeLimit) {
  ChildOptions options;
  options.time_limit = std::chrono::milliseconds(200);
  std::optional<ChildOutcome> outcome = RunChildProcess("/bin/sleep", {"sleep", "30"}, options);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->timed_out);
  // The 200 ms limit ends the 30 s sleep with `SIGKILL`.
  EXPECT_EQ(outcome->signal, SIGKILL);
}

TEST(ChildProcessTest, RunsInTheGivenFolderWithTheGivenEnvironment) {
  testing::ScratchFolder folder;
  ChildOptions options;
  options.working_folder = folder.path();
  // `HOME` replaces the inherited value instead of being added as a second entry.
  options.environment = {"DEVEDU_CHILD_TEST=42", "HOME=/nowhere"};
  std::optional<ChildOutcome> outcome = RunShell("echo $DEVEDU_CHILD_TEST $HOME; pwd", options);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->output, "42 /nowhere\n" + folder.path() + "\n");
}

TEST(ChildProcessTest, AProgramThatCannotStartGivesNothing) {
  EXPECT_FALSE(RunChildProcess("/nonexistent/program", {}).has_value());
  EXPECT_EQ(GetLastError(), ENOENT);
  // The injected spawn fault makes the call fail before anything starts, and its error becomes the
  // last error.
  ScopedFault fault(FaultPoint::kSpawn, EAGAIN, 1);
  EXPECT_FALSE(RunChildProcess("/bin/true", {}).has_value());
  EXPECT_EQ(GetLastError(), EAGAIN);
}

}  // namespace
}  // namespace devedu::framework
