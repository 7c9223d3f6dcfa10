/*
 * Checks which errors count as transient, and that injected query failures are used up in order,
 * on the arming thread only.
 */
#include "framework/file_attributes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "framework/last_error.h"
#include "framework/testing/test_support.h"

namespace devedu::framework {
namespace {

TEST(FileAttributesTest, OnlyConflictLikeErrorsAreTransient) {
  EXPECT_TRUE(IsTransientPathError(EAGAIN));
  EXPECT_TRUE(IsTransientPathError(EINTR));
  for (int error : {0, ENOENT, EACCES, ENOTDIR, ENAMETOOLONG, ELOOP}) {
    EXPECT_FALSE(IsTransientPathError(error)) << error;
  }
}

TEST(FileAttributesTest, InjectedFailuresComeFirstOnThisThreadOnly) {
  testing::ScratchFolder scratch;
  {
    ScopedPathQueryFaults faults(EAGAIN, 2);
    EXPECT_EQ(QueryPathKind(scratch.path()), PathKind::kMissing);
    EXPECT_EQ(GetLastError(), EAGAIN);
    PathKind other_thread = PathKind::kMissing;
    // The other thread reaches the real folder and leaves the count at 1.
    std::thread([&] { other_thread = QueryPathKind(scratch.path()); }).join();
    EXPECT_EQ(other_thread, PathKind::kDirectory);
    EXPECT_EQ(faults.remaining(), 1);
    EXPECT_EQ(QueryPathKind(scratch.path()), PathKind::kMissing);
    // The count reaches zero after two failures, so this query is real, and the real query records
    // last error 0.
    EXPECT_EQ(QueryPathKind(scratch.path()), PathKind::kDirectory);
    EXPECT_EQ(GetLastError(), 0);
  }
  {
    ScopedPathQueryFaults always(EINTR, -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(QueryPathKind(scratch.path()), PathKind::kMissing);
  }
  // Once the scope ends, queries go to the file system again.
  EXPECT_EQ(QueryPathKind(scratch.path()), PathKind::kDirectory);
}

}  // namespace
}  // namespace devedu::framework
