#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "devedu/text_conversions.h"
#include "framework/testing/test_support.h"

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

// StringToArray as first written: after each separator the rest is copied
// out and searched again from its first byte.
int SplitByRescanning(const CString& text, CStringArray& out, const char* sep) {
  CString rest(text);
  rest.Trim();
  out.RemoveAll();
  if (sep != nullptr && *sep != '\0') {
    const CString separator(sep);
    for (int found = rest.Find(separator); found >= 0; found = rest.Find(separator)) {
      out.Add(rest.Left(found));
      rest = rest.Mid(found + separator.GetLength());
    }
  }
  if (!rest.IsEmpty()) out.Add(rest);
  return out.GetSize();
}

TEST(ListConversionsTest, StringToArrayAgreesWithRescanningFromTheStart) {
  const SplitCase cases[] = {
      {"a\x81,b", ",", {"a\x81,b"}},  // the trail byte is the separator
      // The separator ends inside a character; the rest is read afresh after it.
      {",\x81,\x81y", ",\x81", {"", "", "y"}},
      {"a,,,b", ",,", {"a", ",b"}},  // overlapping separators
      {"a\x81", "\x81", {"a"}},      // a lead byte at the end is a character
      {"x\xB0\xA1y", "\xB0\xA1", {"x", "y"}},
      {" \x81 , ", ",", {"\x81 "}},  // the space after the lead byte is its trail byte
      {"ab", "abc", {"ab"}},
  };
  for (const SplitCase& c : cases) {
    CStringArray ours;
    CStringArray rescanned;
    EXPECT_EQ(StringToArray(c.text, ours, c.sep), static_cast<int>(c.elements.size())) << c.text;
    EXPECT_EQ(Elements(ours), c.elements) << c.text;
    SplitByRescanning(c.text, rescanned, c.sep);
    EXPECT_EQ(Elements(rescanned), c.elements) << c.text;
  }

  // Every short text of separators, spaces and lead bytes.
  const char* const separators[] = {",", ",,", " ", "\x81", ",\x81", "\x81,"};
  for (const std::string& text : devedu::testing::AllTexts("a, \x81", 6)) {
    for (const char* sep : separators) {
      CStringArray ours;
      CStringArray rescanned;
      ASSERT_EQ(StringToArray(CString(text), ours, sep),
                SplitByRescanning(CString(text), rescanned, sep))
          << testing::PrintToString(text) << " " << testing::PrintToString(std::string(sep));
      ASSERT_EQ(Elements(ours), Elements(rescanned))
          << testing::PrintToString(text) << " " << testing::PrintToString(std::string(sep));
    }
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
