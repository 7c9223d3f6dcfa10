// The named registry on POSIX systems: FIFOs and devices, which must fail
// to load without waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "config/testing/registry_fixture.h"
#include "devedu/config.h"
#include "devedu/tq_ut.h"
#include "framework/testing/child_process.h"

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

}  // namespace
