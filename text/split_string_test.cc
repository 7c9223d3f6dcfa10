/*
 * Tests that TQ_UT_splitString cuts at each separator, keeps empty inner pieces and spaces, drops
 * an empty last piece, and appends to the list it is given while returning the list's total size.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"

namespace {

TEST(SplitStringTest, SplitsAtEverySeparator) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a;b;;c", {"a", "b", "", "c"}},
      {"a;b;", {"a", "b"}},
      {";a", {"", "a"}},
      {" a ; b ", {" a ", " b "}},  // untrimmed
      {";", {""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out;
    EXPECT_EQ(TQ_UT_splitString(out, c.text, ';'), c.pieces.size()) << c.text;
    EXPECT_EQ(out, c.pieces) << c.text;
  }
}

TEST(SplitStringTest, AppendsToTheList) {
  std::vector<std::string> out{"kept"};
  // The returned counts include the "kept" entry and the pieces from earlier calls.
  EXPECT_EQ(TQ_UT_splitString(out, "a;b", ';'), 3u);
  EXPECT_EQ(TQ_UT_splitString(out, "c;d;e", ';'), 6u);
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "a", "b", "c", "d", "e"}));
}

TEST(SplitStringTest, AppendsToAStdListToo) {
  std::list<std::string> out{"kept"};
  // The doubled separator gives an empty piece, and the trailing one gives none, so 1 + 3 = 4.
  EXPECT_EQ(TQ_UT_splitString(out, "a;;b;", ';'), 4u);
  EXPECT_EQ(TQ_UT_splitString(out, "c", ';'), 5u);
  EXPECT_EQ(out, (std::list<std::string>{"kept", "a", "", "b", "c"}));
}

}  // namespace
