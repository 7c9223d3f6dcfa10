// Reading whole files: the bytes, and a failed open retried on the worker
// thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devedu/tq_ut.h"
#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/whole_file_read_fixture.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::testing::kReadWriteMapping;
using devedu::testing::Result;
using devedu::testing::WholeFileReadTest;

TEST_F(WholeFileReadTest, ASuccessfulReadReturnsTheBytesAndAnEmptyText) {
  constexpr char kQuotes[] = "KOSPI200\0\x01\x02 quotes";  // zero and control bytes inside
  // sizeof counts the terminating zero, so subtracting one keeps all 18 bytes, including the inner
  // zero that a C-string constructor would cut.
  const std::string content(kQuotes, sizeof kQuotes - 1);
  devedu::testing::WriteBytes(path_, content);
  // Mode -1 would move later attempts to the worker, but the first one succeeds, so each mode
  // makes one open.
  for (int mode : {0, -1}) {
    Result result = Read(path_, 3, 0, 0, mode);
    EXPECT_EQ(result.status, static_cast<int>(content.size()));
    EXPECT_EQ(result.bytes(), content);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.attempts, 1);
  }
  int status = 0;
  CString error;
  std::unique_ptr<BYTE[]> raw(
      TQ_UT_RawOpenReadFile(path_.c_str(), &status, error, 0xC0000003, kReadWriteMapping, 0));
  ASSERT_EQ(status, static_cast<int>(content.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw.get()), content.size()), content);
}

TEST_F(WholeFileReadTest, ALaterAttemptOnTheWorkerThreadCanSucceed) {
  devedu::testing::WriteBytes(path_, "late");
  // Only the first open fails; the second attempt, on the worker thread because mode is -1, reads
  // the four bytes.
  ScopedFault first_fails(FaultPoint::kOpen, devedu::framework::kErrorAccessDenied, 1);
  Result result = Read(path_, 3, 0, 0, -1);
  EXPECT_EQ(result.status, 4);
  EXPECT_EQ(result.bytes(), "late");
  EXPECT_EQ(result.error, "");
}

}  // namespace
