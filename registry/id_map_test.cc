/*
 * Tests the process-wide ID-to-key map through its C entry points. It covers replacing by ID,
 * failed lookups that leave the caller's string unchanged, null keys that store nothing, eight
 * threads at once, and use during process exit. The fixture records every ID it sets and removes
 * them in its destructor, because the map outlives each test and ReplacesAndRemovesByID asserts
 * that the count starts at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "devedu/tq_ut.h"
#include "framework/testing/exit_race.h"

namespace {

class IdMapTest : public ::testing::Test {
 protected:
  ~IdMapTest() override {
    for (UINT id : used_) TQ_UT_RemoveID(id);
  }
  void Set(UINT id, const char* key) {
    used_.push_back(id);
    TQ_UT_SetIDtoKey(id, key);
  }
  std::vector<UINT> used_;
};

TEST_F(IdMapTest, ReplacesAndRemovesByID) {
  ASSERT_EQ(TQ_UT_GetCountIDtoKey(), 0);
  Set(7, "first");
  Set(7, "second");
  EXPECT_EQ(TQ_UT_GetCountIDtoKey(), 1);
  CString key;
  ASSERT_TRUE(TQ_UT_LookupIDtoKey(7, key));
  EXPECT_EQ(key, "second");
  EXPECT_TRUE(TQ_UT_IsIDtoKey(7));
  EXPECT_TRUE(TQ_UT_RemoveID(7));
  // The second removal finds nothing to erase and so returns FALSE.
  EXPECT_FALSE(TQ_UT_RemoveID(7));
  EXPECT_FALSE(TQ_UT_IsIDtoKey(7));
  EXPECT_EQ(TQ_UT_GetCountIDtoKey(), 0);
}

TEST_F(IdMapTest, MissingIDsLeaveTheCallersStringAlone) {
  Set(1, "one");
  CString key = "untouched";
  EXPECT_FALSE(TQ_UT_LookupIDtoKey(2, key));
  EXPECT_EQ(key, "untouched");
  EXPECT_FALSE(TQ_UT_IsIDtoKey(2));
  TQ_UT_SetIDtoKey(3, nullptr);  // no key, nothing stored
  EXPECT_FALSE(TQ_UT_IsIDtoKey(3));
  // The largest UINT and an empty key are stored like any other entry; the count of 2 is IDs 1 and
  // 0xFFFFFFFF, while ID 3 was never stored.
  Set(0xFFFFFFFF, "");
  ASSERT_TRUE(TQ_UT_LookupIDtoKey(0xFFFFFFFF, key));
  EXPECT_EQ(key, "");
  EXPECT_EQ(TQ_UT_GetCountIDtoKey(), 2);
}

// Eight threads store, look up and remove IDs of their own at once; in the
// end exactly the IDs each thread kept are present, with its keys.
TEST_F(IdMapTest, ThreadsWithDistinctIDsAllGetTheirEntries) {
  constexpr UINT kThreads = 8;
  constexpr UINT kIdsEach = 2000;
  std::vector<std::thread> threads;
  std::vector<int> mismatches(kThreads, 0);
  for (UINT t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &mismatches] {
      for (UINT i = 0; i < kIdsEach; ++i) {
        // Thread t owns IDs t*2000 to t*2000+1999, so no two threads touch the same entry and any
        // mismatch means the shared map lost or mixed one up.
        const UINT id = t * kIdsEach + i;
        const std::string key = "key" + std::to_string(id);
        TQ_UT_SetIDtoKey(id, key.c_str());
        CString found;
        if (!TQ_UT_LookupIDtoKey(id, found) || found != key.c_str()) ++mismatches[t];
        // Odd IDs are removed at once, so 8 * 2000 / 2 = 8000 even IDs remain at the end.
        if (i % 2 == 1 && !TQ_UT_RemoveID(id)) ++mismatches[t];
        TQ_UT_GetCountIDtoKey();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Every ID goes into used_ so that the destructor removes the survivors; removing an odd ID
  // again just returns FALSE.
  for (UINT id = 0; id < kThreads * kIdsEach; ++id) used_.push_back(id);

  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
  EXPECT_EQ(TQ_UT_GetCountIDtoKey(), static_cast<int>(kThreads * kIdsEach / 2));
  for (UINT id = 0; id < kThreads * kIdsEach; ++id) {
    CString key;
    const bool present = TQ_UT_LookupIDtoKey(id, key);
    ASSERT_EQ(present, id % 2 == 0) << id;
    if (present) {
      ASSERT_EQ(key, ("key" + std::to_string(id)).c_str());
    }
  }
}

// Threads that go on storing, looking up and removing IDs while the
// process exits find the map still there: it is never destroyed.
TEST(IdMapExitTest, StaysUsableWhileTheProcessExits) {
  auto work = [](int thread, unsigned round) {
    // Each thread cycles through 64 IDs in its own block of 1000; on round 63 of each cycle it
    // removes all 64, from id - 63 through id.
    const UINT id = static_cast<UINT>(thread) * 1000 + round % 64;
    TQ_UT_SetIDtoKey(id, "a key long enough to need its own allocation");
    CString key;
    TQ_UT_LookupIDtoKey(id, key);
    if (round % 64 == 63) {
      for (UINT n = id - 63; n <= id; ++n) TQ_UT_RemoveID(n);
    }
  };
  EXPECT_EQ(devedu::testing::ChildrenFailingAtExit(100, 4, work), 0);
}

}  // namespace
