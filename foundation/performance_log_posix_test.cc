// The performance log under a file size limit, which POSIX systems set per
// process (Windows has none).
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devedu/tq_ut.h"
#include "foundation/testing/performance_log_fixture.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::PerformanceLogTest;
using devedu::testing::ReadBytes;

// Collects 200 lines of about 1 KiB and writes them under a file size
// limit of 10 KiB, then without it. Returns 0 when the first write failed
// with EFBIG and the second wrote all 200 lines, whole and in order, after
// the part of the failed write that reached the file. Runs in a child
// process: the limit and the signal it raises are the process's.
int WriteThroughAFileSizeLimit(const std::string& file) {
  const std::string line(1000, 'y');
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  rlimit small = limit;
  small.rlim_cur = 10 * 1024;
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
  for (int i = 0; i < 200; ++i) TQ_UT_PSM_LogS(line.c_str());
  TQ_UT_PSM_Write();
  const int code = devedu::framework::GetLastError();
  setrlimit(RLIMIT_FSIZE, &limit);
  TQ_UT_PSM_Write();
  std::string all;
  for (int i = 0; i < 200; ++i) all += "09:08:07.006 " + line + "\r\n";
  const std::string whole = ReadBytes(file);
  const bool complete = whole.size() <= 10 * 1024 + all.size() && whole.ends_with(all);
  std::fprintf(stderr, "code %d, file %zu bytes, complete %d\n", code, whole.size(), complete);
  return code == EFBIG && complete ? 0 : 1;
}

TEST_F(PerformanceLogTest, AFailedWriteKeepsTheLinesItCouldNotWrite) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int result = WriteThroughAFileSizeLimit(TodaysFile());
        std::filesystem::remove_all(folder_.path());  // exit skips the fixture
        std::exit(result);
      },
      ::testing::ExitedWithCode(0), "code");
}

}  // namespace
