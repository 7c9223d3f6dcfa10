// The named registry on POSIX systems: FIFOs and devices, and loading
// while the process exits (in forked children).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "config/testing/registry_fixture.h"
#include "devedu/config.h"
#include "devedu/tq_ut.h"
#include "framework/testing/child_process.h"
#include "framework/testing/exit_race.h"

namespace {

using Registry = devedu::config::testing::Registry;

// Loading a FIFO or a device is the container's open error, at once: in a
// child process, so waiting for a FIFO's writer fails the test.
TEST_F(Registry, AFifoOrADeviceFailsToLoadWithoutWaiting) {
  const std::string fifo = folder_ / "pipe.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    devedu::testing::ChildOutcome outcome = devedu::testing::RunInChild(
        [&] {
          std::string result = std::to_string(TQ_UT_ENV_ReadIniFile(path.c_str()));
          if (TQ_UT_ENV_GetMemIni(path.c_str())) result += " registered";
          for (const std::string& box : boxes_.texts()) result += " | " + box;
          return result;
        },
        5);
    EXPECT_TRUE(outcome.finished) << path << ": " << outcome.ending;
    EXPECT_EQ(outcome.result,
              "0 | system error:CTQCommonCrypto::ReadFile():open error[" + path + "]");
  }
}

// The folder of the exit test's containers; a plain array, which exit
// leaves alone.
char exit_test_folder[4096];

std::string ExitTestContainer(unsigned n) {
  return std::string(exit_test_folder) + "/" + std::to_string(n) + ".ini";
}

// A thread that goes on loading, finding and clearing documents while the
// main thread exits finds the registry still there: it is never destroyed.
TEST_F(Registry, StaysUsableWhileTheProcessExits) {
  std::snprintf(exit_test_folder, sizeof exit_test_folder, "%s", folder_.path().c_str());
  for (unsigned n = 0; n < 8; ++n) Container(std::to_string(n) + ".ini", "[A]\r\nv=1\r\n");
  auto work = [](int, unsigned round) {
    const std::string path = ExitTestContainer(round % 8);
    TQ_UT_ENV_ReadIniFile(path.c_str());
    TQ_UT_ENV_GetMemIni(path.c_str());
    if (round % 8 == 7) TQ_UT_ENV_Clear();
  };
  EXPECT_EQ(devedu::testing::ChildrenFailingAtExit(300, 1, work), 0);
}

}  // namespace
