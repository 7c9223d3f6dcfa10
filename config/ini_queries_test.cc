// Counting, naming, typed reads and writes, deletion and comments.
#include <gtest/gtest.h>

#include <string>

#include "config/testing/describe_document.h"
#include "devedu/config.h"

namespace {

using devedu::config::testing::Describe;

// Builds two header comments, key A with two comments and seven values, B with one empty value,
// and key a. Lookups of "a" find A first, since name lookups here ignore case.
CTQMemoryIni Sample() {
  CTQMemoryIni doc;
  std::string text =
      ";h1\n;h2\n[A]\n;k1\n;k2\nx=1\ny=12abc\nz=abc\nf=2.5\nt=true\nn=-7\nw=  \n[B]\nq=\n[a]\n";
  doc.Analyze(text.data(), static_cast<int>(text.size()));
  return doc;
}

TEST(IniQueries, CountsAndNamesByIndexAndName) {
  CTQMemoryIni doc = Sample();
  EXPECT_EQ(doc.NumKeys(), 3u);
  EXPECT_EQ(doc.GetNumKeys(), 3u);
  EXPECT_EQ(doc.KeyName(2), "a");
  EXPECT_EQ(doc.GetKeyName(3), "");  // index equal to the count
  EXPECT_EQ(doc.NumValues(0u), 7u);
  EXPECT_EQ(doc.GetNumValues("b"), 1u);
  EXPECT_EQ(doc.NumValues("none"), 0u);
  EXPECT_EQ(doc.NumValues(9u), 0u);
  EXPECT_EQ(doc.ValueName(0, 1), "y");
  EXPECT_EQ(doc.GetValueName("a", 2), "z");  // first key matching "a" is A
  EXPECT_EQ(doc.ValueName(0, 7), "");
  EXPECT_EQ(doc.ValueName("none", 0), "");
  EXPECT_EQ(doc.GetValue(0u, 0u, "d"), "1");
  EXPECT_EQ(doc.GetValue(0, 0, "d"), "1");
  // Value index 7 equals A's count, so the default is returned.
  EXPECT_EQ(doc.GetValue(0u, 7u, "d"), "d");
  EXPECT_EQ(doc.GetValue(5u, 0u), "");
}

TEST(IniQueries, ReadsByNameWithDefaults) {
  const CTQMemoryIni doc = Sample();
  EXPECT_EQ(doc.GetValue("a", "X"), "1");
  EXPECT_EQ(doc.GetValue(std::string("A"), std::string("none"), std::string("dflt")), "dflt");
  EXPECT_EQ(doc.GetValue("none", "x", std::string("dflt")), "dflt");
  EXPECT_EQ(doc.GetValue("B", "q", "dflt"), CString(""));  // stored empty text is a value
  CString text = doc.GetValue("A", "x", "d");
  EXPECT_STREQ(text.GetString(), "1");
  EXPECT_STREQ(doc.GetString("A", "none", "d").GetString(), "d");
  // Null key and default: the key name becomes empty, no key has it, and the null default becomes
  // an empty string.
  EXPECT_STREQ(doc.GetString(nullptr, "x", nullptr).GetString(), "");
}

// One value read both as int and as double, each with its own default and expected result.
struct TypedReadCase {
  const char* name;
  int int_default;
  int expected_int;
  double float_default;
  double expected_float;
};

TEST(IniQueries, TypedReadsConvertLikeTheRunTime) {
  const CTQMemoryIni doc = Sample();
  // The defaults differ from the stored values, so each row shows whether the value or the default
  // was used: y=12abc reads 12 and z=abc reads 0, since a present value is parsed rather than
  // replaced by the default.
  const TypedReadCase cases[] = {
      {"missing", -5, -5, 2.5, 2.5},
      {"x", 9, 1, 9.0, 1.0},
      {"y", 9, 12, 9.0, 12.0},  // 12abc: the leading number
      {"z", 9, 0, 9.0, 0.0},    // abc: 0, not the default
      {"f", 9, 2, 9.0, 2.5},
      {"n", 9, -7, 9.0, -7.0},
      {"missing", 9, 9, 0.1234567, 0.123457},  // the default survives "%f"
      {"missing", 9, 9, 0.0000001, 0.0},
  };
  for (const TypedReadCase& c : cases) {
    EXPECT_EQ(doc.GetValueI("A", c.name, c.int_default), c.expected_int) << c.name;
    EXPECT_EQ(doc.GetValueI("A", std::string(c.name), c.int_default), c.expected_int) << c.name;
    EXPECT_EQ(doc.GetInt("A", c.name, c.int_default), c.expected_int) << c.name;
    EXPECT_DOUBLE_EQ(doc.GetValueF("A", c.name, c.float_default), c.expected_float) << c.name;
  }
  EXPECT_EQ(doc.GetValueB("A", "t", true), 0);  // "true" is not a number
  EXPECT_EQ(doc.GetValueB("A", "missing", true), 1);
  // GetValueB hands back the stored integer itself, not a 0 or 1.
  CTQMemoryIni two;
  two.SetValue("K", "b", "2");
  EXPECT_EQ(two.GetValueB("K", "b"), 2);
}

// The run-time's atoi stops at INT_MAX/INT_MIN; its atof reads decimal
// numbers only, with e, E, d or D before the exponent.
TEST(IniQueries, TypedReadsTakeOnlyDecimalNumbers) {
  // Each text is stored with SetValue and read back through every typed getter.
  struct Case {
    const char* text;
    int as_int;
    double as_float;
  } cases[] = {
      {"2147483647", 2147483647, 2147483647.0},
      {"3000000000", 2147483647, 3000000000.0},
      {"-99999999999999999999", -2147483647 - 1, -99999999999999999999.0},
      {" \t+12.5e1x", 12, 125.0},
      {"1.5d2", 1, 150.0},
      {"-.25D+1", 0, -2.5},
      {"7e", 7, 7.0},
      {"8e+", 8, 8.0},
      {".", 0, 0.0},
      {"0x10", 0, 0.0},
      {"nan", 0, 0.0},
      {"inf", 0, 0.0},
      {"-infinity", 0, 0.0},
  };
  // A fresh document per row, so each read sees only that row's value.
  for (const Case& c : cases) {
    CTQMemoryIni doc;
    doc.SetValue("K", "v", c.text);
    EXPECT_EQ(doc.GetValueI("K", "v", 9), c.as_int) << c.text;
    EXPECT_EQ(doc.GetInt("K", "v", 9), c.as_int) << c.text;
    EXPECT_EQ(doc.GetValueB("K", "v", true), c.as_int) << c.text;
    EXPECT_DOUBLE_EQ(doc.GetValueF("K", "v", 9.0), c.as_float) << c.text;
  }
}

// The create flag is passed as false, yet K is still created after the First key already present,
// and each write stores the number's text form.
TEST(IniQueries, TypedWritesStoreTheirTextAndAlwaysCreate) {
  CTQMemoryIni doc;
  doc.AddKeyName("First");
  EXPECT_TRUE(doc.SetValueI("K", "i", -42, false));
  EXPECT_TRUE(doc.SetValueF("K", "f", 1.5, false));
  EXPECT_TRUE(doc.SetValueB("K", "b", true, false));
  EXPECT_TRUE(doc.SetValueB("K", "c", false));
  // %03d pads 7 to three digits, giving id-007.
  EXPECT_TRUE(doc.SetValueV("K", "v", "%s-%03d", "id", 7));
  EXPECT_EQ(Describe(doc), "[First] [K] (i)=(-42) (f)=(1.500000) (b)=(1) (c)=(0) (v)=(id-007)");
}

// 5000 characters do not fit the 2048-byte buffer: vsnprintf keeps 2047 of them and the
// terminating NUL.
TEST(IniQueries, SetValueVCutsAt2047Characters) {
  CTQMemoryIni doc;
  std::string long_text(5000, 'x');
  EXPECT_TRUE(doc.SetValueV("K", "v", "%s", long_text.c_str()));
  EXPECT_EQ(doc.GetValue("K", "v"), std::string(2047, 'x'));
  // A field 2047 wide fills the buffer exactly, so nothing is cut.
  EXPECT_TRUE(doc.SetValueV("K", "w", "%2047d", 1));
  EXPECT_EQ(doc.GetValue("K", "w").size(), 2047u);
}

TEST(IniQueries, SetValueVWithoutAFormatChangesNothing) {
  CTQMemoryIni doc;
  doc.SetValue("K", "v", "kept");
  // Through a member pointer, which carries no format checking.
  bool (CTQMemoryIni::*set_formatted)(std::string, std::string, const char*, ...) =
      &CTQMemoryIni::SetValueV;
  // A null format returns false both for an existing value and for a key that does not exist yet;
  // neither is touched or created.
  EXPECT_FALSE((doc.*set_formatted)("K", "v", nullptr));
  EXPECT_FALSE((doc.*set_formatted)("New", "w", nullptr));
  EXPECT_EQ(Describe(doc), "[K] (v)=(kept)");
}

// Index writes only replace: B is key 1, with the single value q at index 0.
TEST(IniQueries, SetValueByIndexNeverCreates) {
  CTQMemoryIni doc = Sample();
  EXPECT_TRUE(doc.SetValue(1u, 0u, "new"));
  EXPECT_FALSE(doc.SetValue(1u, 1u, "x"));  // valueID equal to the count
  EXPECT_FALSE(doc.SetValue(3u, 0u, "x"));
  EXPECT_EQ(doc.GetValue("B", "q"), "new");
  EXPECT_EQ(doc.NumValues(1u), 1u);
  EXPECT_EQ(doc.NumKeys(), 3u);
}

// Deleting "X" from the first key matching "a" removes x from A, so y moves to index 0 and f from
// index 3 to 2.
TEST(IniQueries, DeletingShiftsLaterIndices) {
  CTQMemoryIni doc = Sample();
  EXPECT_TRUE(doc.DeleteValue("a", "X"));
  EXPECT_FALSE(doc.DeleteValue("a", "x"));
  EXPECT_FALSE(doc.DeleteValue("none", "y"));
  EXPECT_EQ(doc.ValueName(0, 0), "y");
  EXPECT_EQ(doc.FindValue(0, "f"), 2);

  // Two keys match "a": each call removes the first one left.
  EXPECT_TRUE(doc.DeleteKey("a"));
  EXPECT_EQ(doc.KeyName(0), "B");
  // After A goes, B is at 0 and a at 1, and "A" still finds a because names are compared without
  // case.
  EXPECT_EQ(doc.FindKey("A"), 1);
  EXPECT_TRUE(doc.DeleteKey("A"));
  EXPECT_FALSE(doc.DeleteKey("a"));
  EXPECT_EQ(Describe(doc), ";(h1) ;(h2) [B] (q)=()");
}

// Clear empties the document but keeps the path and the case-sensitive mode, so afterwards "k"
// does not find K. Erase and Reset clear it the same way.
TEST(IniQueries, ClearKeepsPathAndCaseSwitch) {
  CTQMemoryIni doc = Sample();
  doc.Path("keep.ini");
  doc.CaseSensitive();
  doc.Clear();
  EXPECT_EQ(Describe(doc), "");
  EXPECT_EQ(doc.Path(), "keep.ini");
  doc.SetValue("K", "v", "1");
  EXPECT_EQ(doc.FindKey("k"), -1);
  doc.Erase();
  EXPECT_EQ(doc.NumKeys(), 0u);
  doc.SetValue("K", "v", "1");
  doc.HeaderComment("h");
  doc.Reset();
  EXPECT_EQ(Describe(doc), "");
}

// Sample gives two header comments. Index 2 is past them, so reading it gives empty text and
// deleting it gives false, and deleting index 0 shifts h2 down.
TEST(IniQueries, HeaderComments) {
  CTQMemoryIni doc = Sample();
  EXPECT_EQ(doc.NumHeaderComments(), 2u);
  EXPECT_EQ(doc.HeaderComment(1), "h2");
  EXPECT_EQ(doc.HeaderComment(2), "");
  EXPECT_FALSE(doc.DeleteHeaderComment(2));
  EXPECT_TRUE(doc.DeleteHeaderComment(0));
  EXPECT_EQ(doc.HeaderComment(0), "h2");
  doc.DeleteHeaderComments();
  EXPECT_EQ(doc.NumHeaderComments(), 0u);
}

// A's two comments, reached by index and by name; "a" finds A.
TEST(IniQueries, KeyComments) {
  CTQMemoryIni doc = Sample();
  EXPECT_EQ(doc.NumKeyComments(0u), 2u);
  EXPECT_EQ(doc.NumKeyComments("a"), 2u);
  EXPECT_EQ(doc.NumKeyComments(7u), 0u);
  EXPECT_EQ(doc.NumKeyComments("none"), 0u);
  EXPECT_EQ(doc.KeyComment(0, 1), "k2");
  EXPECT_EQ(doc.KeyComment("A", 0), "k1");
  EXPECT_EQ(doc.KeyComment(0, 2), "");
  EXPECT_EQ(doc.KeyComment(9, 0), "");
  EXPECT_EQ(doc.KeyComment("none", 0), "");

  EXPECT_FALSE(doc.DeleteKeyComment(0, 2));
  EXPECT_FALSE(doc.DeleteKeyComment("none", 0));
  EXPECT_TRUE(doc.DeleteKeyComment("a", 0));
  EXPECT_EQ(doc.KeyComment(0, 0), "k2");
  EXPECT_TRUE(doc.DeleteKeyComment(0, 0));
  EXPECT_EQ(doc.NumKeyComments(0u), 0u);

  // Adds a comment to B by index. DeleteKeyComments then returns true whenever the key exists,
  // even with nothing to remove.
  doc.KeyComment(1u, std::string("b1"));
  EXPECT_FALSE(doc.DeleteKeyComments(3u));
  EXPECT_FALSE(doc.DeleteKeyComments("none"));
  EXPECT_TRUE(doc.DeleteKeyComments("B"));
  EXPECT_TRUE(doc.DeleteKeyComments(0u));  // nothing to remove, key exists
  EXPECT_EQ(doc.NumKeyComments(1u), 0u);

  const CTQMemoryIni& view = doc;
  EXPECT_EQ(view.KeyComment(0, 0), "");
  EXPECT_EQ(view.HeaderComment(0), "h1");
}

}  // namespace
