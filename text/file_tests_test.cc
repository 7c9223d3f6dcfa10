#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "devedu/text_conversions.h"
#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::testing::ScratchFolder;
namespace fw = devedu::framework;

// The errors after which the tests read the name again: a transactional
// conflict on Windows; its nearest conditions on POSIX systems.
#if defined(_WIN32)
constexpr int kConflict = 6800;     // ERROR_TRANSACTIONAL_CONFLICT
constexpr int kInterrupted = 6800;  // the only one there
// A folder asked for below a file: the system finds no path.
constexpr int kFileAboveTheFolder = fw::kErrorPathNotFound;
// The tick count the wait is measured in advances in steps of up to 16 ms
// there: two seconds of ticks may be that much shorter on another clock.
constexpr std::chrono::milliseconds kTickStep{16};
#else
constexpr int kConflict = EAGAIN;
constexpr int kInterrupted = EINTR;
constexpr int kFileAboveTheFolder = ENOTDIR;
constexpr std::chrono::milliseconds kTickStep{0};
#endif

class FileTestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    devedu::testing::WriteBytes(file_, "x");
  }

  ScratchFolder scratch_;
  const std::string file_ = scratch_ / "file.txt";
};

TEST_F(FileTestsTest, TellsFilesFromFolders) {
  EXPECT_TRUE(FILEEXISTS(file_.c_str()));
  EXPECT_FALSE(DIRECTORYEXISTS(file_.c_str()));
  EXPECT_FALSE(FILEEXISTS(scratch_.path().c_str()));
  EXPECT_TRUE(DIRECTORYEXISTS(scratch_.path().c_str()));
  EXPECT_FALSE(FILEEXISTS((scratch_ / "missing").c_str()));
  EXPECT_FALSE(DIRECTORYEXISTS((scratch_ / "missing").c_str()));
  EXPECT_FALSE(FILEEXISTS(nullptr));
  EXPECT_FALSE(DIRECTORYEXISTS(nullptr));
}

TEST_F(FileTestsTest, WaitsOutATransientConflict) {
  ScopedFault faults(FaultPoint::kPathQuery, kConflict, 3);
  EXPECT_TRUE(FILEEXISTS(file_.c_str()));
  EXPECT_EQ(faults.remaining(), 0);
}

TEST_F(FileTestsTest, OtherErrorsAreNotRetried) {
  ScopedFault faults(FaultPoint::kPathQuery, fw::kErrorAccessDenied, 5);
  EXPECT_FALSE(DIRECTORYEXISTS(scratch_.path().c_str()));
  EXPECT_EQ(faults.remaining(), 4);
}

TEST_F(FileTestsTest, GivesUpAfterTwoSeconds) {
  ScopedFault faults(FaultPoint::kPathQuery, kInterrupted);
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(FILEEXISTS(file_.c_str()));
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, std::chrono::milliseconds(2000) - kTickStep);
  EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST_F(FileTestsTest, CreatesEveryMissingFolder) {
  const std::string nested = scratch_ / "a/b/c";
  EXPECT_EQ(CREATEDIRECTORYS(nested.c_str()), 0);
  EXPECT_TRUE(DIRECTORYEXISTS(nested.c_str()));
  EXPECT_EQ(CREATEDIRECTORYS(nested.c_str()), 0);
  EXPECT_EQ(CREATEDIRECTORYS(file_.c_str()), fw::kErrorAlreadyExists);
  EXPECT_EQ(CREATEDIRECTORYS((file_ + "/sub").c_str()), kFileAboveTheFolder);
  EXPECT_EQ(CREATEDIRECTORYS(nullptr), fw::kErrorInvalidParameter);
}

}  // namespace
