#include "framework/process/spawn.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::GetLastError;
using devedu::framework::InputFile;
using devedu::framework::ScopedFault;
using devedu::framework::SpawnProgram;
using devedu::framework::SplitArguments;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

using Words = std::vector<std::string>;

TEST(SplitArgumentsTest, BlanksSeparateAndQuotesGroupWithoutInterpretation) {
  const std::pair<const char*, Words> cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  a   b  ", {"a", "b"}},
      {"\"two words\" x", {"two words", "x"}},
      {"pre\"in side\"post",
       {"pre"
        "in side"
        "post"}},
      {"\"\" x", {"", "x"}},
      {"$(rm -rf /);`id` >out", {"$(rm", "-rf", "/);`id`", ">out"}},
      {"\"unclosed tail", {"unclosed tail"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(SplitArguments(text), words) << text;
}

class SpawnTest : public ::testing::Test {
 protected:
  std::string WriteProgram(const std::string& name, const std::string& bytes, mode_t mode) {
    std::string path = folder_ / name;
    WriteBytes(path, bytes);
    chmod(path.c_str(), mode);
    return path;
  }
  std::string Script(const std::string& tag) const {
    std::string out = "'" + (folder_ / "out") + "'";
    return "#!/bin/sh\nprintf '" + tag + ":' > " + out + "\nprintf '%s|' \"$@\" >> " + out + "\n";
  }
  static int WaitFor(int pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  ScratchFolder folder_;
};

TEST_F(SpawnTest, RunsTheOpenFileEvenAfterItsNameIsReplaced) {
  std::string path = WriteProgram("prog", Script("checked"), 0700);
  auto program = InputFile::Open(path);
  ASSERT_TRUE(program);
  WriteProgram("other", Script("swapped"), 0700);
  ASSERT_EQ(rename((folder_ / "other").c_str(), path.c_str()), 0);

  int pid = SpawnProgram(*program, {path, "a b", "$HOME"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitFor(pid), 0);
  EXPECT_EQ(ReadBytes(folder_ / "out"), "checked:a b|$HOME|");
}

TEST_F(SpawnTest, ReportsProgramsThatCannotStart) {
  auto not_executable = InputFile::Open(WriteProgram("plain", Script("x"), 0600));
  auto not_a_program = InputFile::Open(WriteProgram("junk", std::string(64, '\x07'), 0700));
  ASSERT_TRUE(not_executable && not_a_program);
  EXPECT_EQ(SpawnProgram(*not_executable, {"plain"}), -1);
  EXPECT_EQ(GetLastError(), EACCES);
  EXPECT_EQ(SpawnProgram(*not_a_program, {"junk"}), -1);
  EXPECT_EQ(GetLastError(), ENOEXEC);

  auto fine = InputFile::Open(WriteProgram("fine", Script("x"), 0700));
  ScopedFault fault(FaultPoint::kSpawn, EAGAIN);
  EXPECT_EQ(SpawnProgram(*fine, {"fine"}), -1);
  EXPECT_EQ(GetLastError(), EAGAIN);
}

}  // namespace
