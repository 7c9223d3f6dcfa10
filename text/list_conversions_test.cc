#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/text_conversions.h"

namespace {

std::vector<std::string> Elements(const CStringArray& array) {
  std::vector<std::string> elements;
  for (const CString& item : array) elements.push_back(item.str());
  return elements;
}

struct SplitCase {
  const char* text;
  const char* sep;
  std::vector<std::string> elements;
};

TEST(ListConversionsTest, StringToArraySplitsTheTrimmedText) {
  const SplitCase cases[] = {
      {"a,b,c", ",", {"a", "b", "c"}},
      {"a,,b", ",", {"a", "", "b"}},  // adjacent separators: an empty element
      {"a,b,", ",", {"a", "b"}},      // a trailing separator: no empty last element
      {",a", ",", {"", "a"}},
      {"  a, b ,c \t", ",", {"a", " b ", "c"}},  // only the whole text is trimmed
      {"one::two", "::", {"one", "two"}},
      {"   ", ",", {}},
      {"a,b", "", {"a,b"}},
      {"a,b", nullptr, {"a,b"}},
      // The separator "B" is not found inside the syllable whose trail byte is 'B'.
      {"\x81\x42"
       "Bx",
       "B",
       {"\x81\x42", "x"}},
  };
  for (const SplitCase& c : cases) {
    CStringArray out;
    out.Add("stale");
    EXPECT_EQ(StringToArray(c.text, out, c.sep), static_cast<int>(c.elements.size())) << c.text;
    EXPECT_EQ(Elements(out), c.elements) << c.text;
  }
}

TEST(ListConversionsTest, ArrayToStringJoins) {
  CStringArray array;
  EXPECT_EQ(ArrayToString(array, ","), "");
  array.Add("a");
  EXPECT_EQ(ArrayToString(array, ","), "a");
  array.Add("b");
  array.Add("");
  EXPECT_EQ(ArrayToString(array, ", "), "a, b, ");
  EXPECT_EQ(ArrayToString(array, nullptr), "ab");

  CStringArray back;
  StringToArray(ArrayToString(array, "|"), back, "|");
  EXPECT_EQ(Elements(back), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
