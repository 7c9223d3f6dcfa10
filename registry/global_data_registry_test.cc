/*
 * Tests the name-keyed global-data registry through its C entry points only. Storing keeps a copy
 * and replaces by name. Lookups of unknown or null names fail without touching the caller's
 * record, and empty names or null records are never stored. Removal follows the first rule that
 * applies, among remove-all, name and window. The fixture empties the registry before and after
 * every test, because the registry is process-wide and outlives each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/registry.h"
#include "devedu/tq_ut.h"
#include "framework/testing/exit_race.h"

namespace {

// Turns any integer into a distinct HWND; the tests only compare these handles and never use them
// as windows.
HWND Window(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

class GlobalDataTest : public ::testing::Test {
 protected:
  // A flag of 1 clears everything regardless of name and window, so passing nulls here wipes
  // whatever an earlier test left behind.
  GlobalDataTest() { TQ_UT_RemoveGD(nullptr, nullptr, 1); }
  ~GlobalDataTest() override { TQ_UT_RemoveGD(nullptr, nullptr, 1); }

  // The defaults give zero data and empty text, so tests that only care about the window need not
  // spell them out.
  static void Set(const char* name, HWND window, UINT data = 0, const char* text = "") {
    tagTQUTGD record;
    record.hWnd = window;
    record.nData = data;
    record.strData = text;
    TQ_UT_SetGD(name, &record);
  }

  // Which of `names` are registered.
  static std::vector<std::string> Present(const std::vector<std::string>& names) {
    // TQ_UT_GetGD returns FALSE for an unknown name, so only registered names are kept, in the
    // order they were given.
    std::vector<std::string> present;
    for (const std::string& name : names) {
      tagTQUTGD record;
      if (TQ_UT_GetGD(name.c_str(), &record)) present.push_back(name);
    }
    return present;
  }
};

TEST_F(GlobalDataTest, StoresACopyAndReplacesByName) {
  tagTQUTGD first{Window(0x100), 7, "first"};
  TQ_UT_SetGD("Main", &first);
  // The registry took a copy at set time, so this change must not show; the next Set under the
  // same name then replaces the whole entry.
  first.strData = "changed after storing";
  Set("Main", Window(0x200), 8, "second");

  tagTQUTGD got;
  ASSERT_TRUE(TQ_UT_GetGD("Main", &got));
  EXPECT_EQ(got.hWnd, Window(0x200));
  EXPECT_EQ(got.nData, 8u);
  EXPECT_EQ(got.strData, "second");
  EXPECT_EQ(TQ_UT_GetHwndGD("Main"), Window(0x200));
  // Removing by name must leave no "Main" at all, which shows the second Set replaced the entry
  // instead of adding another.
  TQ_UT_RemoveGD("Main", nullptr, 0);
  EXPECT_EQ(Present({"Main"}), std::vector<std::string>{});  // one entry, not two
}

// Lookup is an exact string match, so case variants are separate keys and an unmatched variant
// gives a null handle.
TEST_F(GlobalDataTest, NamesAreCaseSensitive) {
  Set("Order", Window(0x100));
  Set("order", Window(0x200));
  EXPECT_EQ(TQ_UT_GetHwndGD("Order"), Window(0x100));
  EXPECT_EQ(TQ_UT_GetHwndGD("order"), Window(0x200));
  EXPECT_EQ(TQ_UT_GetHwndGD("ORDER"), nullptr);
}

TEST_F(GlobalDataTest, UnknownNamesLeaveTheCallersRecordAlone) {
  tagTQUTGD mine{Window(0x300), 9, "mine"};
  // A failed lookup returns before the copy, so every field of `mine` keeps its value.
  EXPECT_FALSE(TQ_UT_GetGD("never set", &mine));
  EXPECT_EQ(mine.hWnd, Window(0x300));
  EXPECT_EQ(mine.nData, 9u);
  EXPECT_EQ(mine.strData, "mine");
  EXPECT_EQ(TQ_UT_GetHwndGD("never set"), nullptr);
  EXPECT_FALSE(TQ_UT_GetGD(nullptr, &mine));
  EXPECT_FALSE(TQ_UT_GetGD("never set", nullptr));
  EXPECT_EQ(TQ_UT_GetHwndGD(nullptr), nullptr);
}

TEST_F(GlobalDataTest, EmptyNamesAndMissingRecordsAreIgnored) {
  // SetGD returns early for a null or empty name and for a null record, so none of these three
  // calls creates an entry.
  Set("", Window(0x100));
  Set(nullptr, Window(0x100));
  TQ_UT_SetGD("NoRecord", nullptr);
  EXPECT_EQ(Present({"", "NoRecord"}), std::vector<std::string>{});
  EXPECT_EQ(TQ_UT_GetHwndGD(""), nullptr);
}

// `what` labels the failure; name, window and remove_all are passed to RemoveGD as given; `left`
// lists the expected survivors in the order of the test's names.
struct RemoveCase {
  const char* what;
  const char* name;
  std::uintptr_t window;
  int remove_all;
  std::vector<std::string> left;
};

class GlobalDataRemoveTest : public GlobalDataTest,
                             public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(GlobalDataRemoveTest, RemovesWhatTheFirstMatchingRuleSelects) {
  const RemoveCase& c = GetParam();
  const std::vector<std::string> names{"A1", "A2", "A3", "B1", "C1"};
  // The three A names share window 0xA0 and B1 and C1 share 0xB0, so one window removal can hit
  // several entries.
  for (const std::string& name : names) Set(name.c_str(), Window(name[0] == 'A' ? 0xA0 : 0xB0));
  // A window of 0 becomes a null handle, which RemoveGD treats as no window at all.
  TQ_UT_RemoveGD(c.name, Window(c.window), c.remove_all);
  EXPECT_EQ(Present(names), c.left) << c.what;
}

// A flag of exactly 1 clears all; any other flag, 2 included, falls through to a non-null name,
// which wins over a window, and only then to a non-null window.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalDataRemoveTest,
    ::testing::Values(
        RemoveCase{"flag 1 removes all", "A1", 0xA0, 1, {}},
        RemoveCase{"flag 2 with no name or window removes nothing",
                   nullptr,
                   0,
                   2,
                   {"A1", "A2", "A3", "B1", "C1"}},
        RemoveCase{"flag 2 with a name removes the name", "B1", 0, 2, {"A1", "A2", "A3", "C1"}},
        RemoveCase{"window removes every entry of it", nullptr, 0xA0, 0, {"B1", "C1"}},
        RemoveCase{"name and window remove only the name", "A2", 0xB0, 0, {"A1", "A3", "B1", "C1"}},
        RemoveCase{"unknown name removes nothing", "Z9", 0xA0, 0, {"A1", "A2", "A3", "B1", "C1"}},
        RemoveCase{
            "unknown window removes nothing", nullptr, 0xF0, 0, {"A1", "A2", "A3", "B1", "C1"}}));

TEST_F(GlobalDataTest, TheRegistryIsUsableAgainAfterBeingEmptied) {
  Set("Only", Window(0x100));
  // Removing the only entry empties the map, which RemoveGD swaps for a fresh one; the next Set
  // must work on that fresh map.
  TQ_UT_RemoveGD(nullptr, Window(0x100), 0);
  EXPECT_EQ(TQ_UT_GetHwndGD("Only"), nullptr);
  Set("Again", Window(0x200));
  EXPECT_EQ(TQ_UT_GetHwndGD("Again"), Window(0x200));
}

// The registry is meant for one thread: here that thread goes on storing
// and removing entries while the main thread exits, and finds the registry
// still there: it is never destroyed.
TEST(GlobalDataExitTest, StaysUsableWhileTheProcessExits) {
  auto work = [](int, unsigned round) {
    const std::string name =
        "a name long enough to need its own allocation " + std::to_string(round % 64);
    // The +1 keeps every window non-null, and the 64 names cycle so that entries get replaced.
    tagTQUTGD record{Window(round % 64 + 1), round, "text"};
    TQ_UT_SetGD(name.c_str(), &record);
    TQ_UT_GetHwndGD(name.c_str());
    // Every 64th round clears everything, which also swaps the map for a fresh, empty one.
    if (round % 64 == 63) TQ_UT_RemoveGD(nullptr, nullptr, 1);
  };
  EXPECT_EQ(devedu::testing::ChildrenFailingAtExit(100, 1, work), 0);
}

}  // namespace
