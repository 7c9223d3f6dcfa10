/*
 * Checks Analyze against a table of cases, each pairing an input with the description the Parse
 * helper should give and the flag Analyze should return. Separate tests then check byte counts,
 * merging into a filled document and switching case comparison. In the expected descriptions a key
 * shows as [name], a value as (name)=(text), a header comment as ;(text) and a key comment as
 * #(text), whatever marker its line used. A key's comments come before its values.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/testing/describe_document.h"
#include "devedu/config.h"

namespace {

using namespace std::string_literals;
using devedu::config::testing::Describe;
using devedu::config::testing::Parse;

struct ParseCase {
  const char* what;
  // A std::string, not a C string, so the "..."s literals keep their embedded NUL bytes in the
  // input.
  std::string input;
  std::string document;
  // What Analyze returns: true only when the document holds at least one key afterwards, so text
  // with only comments gives false.
  bool result;
};

class AnalyzeTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AnalyzeTable, BuildsTheDocument) {
  const ParseCase& c = GetParam();
  bool result = false;
  EXPECT_EQ(Parse(c.input, &result), c.document) << c.what;
  EXPECT_EQ(result, c.result) << c.what;
}

// Worked cases: in "x[y]=z" the '[' comes first, so the line makes key y. In "a;b=c" the ';' does,
// so the line becomes a comment of y. "x=1\n;c\n[A]" first creates the key with the empty name,
// which then takes the comment too.
INSTANTIATE_TEST_SUITE_P(
    LinesAndKinds, AnalyzeTable,
    ::testing::Values(
        ParseCase{"mixed line ends, untrimmed names, trimmed values", "[A]\r\nx=1\n\ny = 2 \r",
                  "[A] (x)=(1) (y )=(2)", true},
        ParseCase{"lone CR, lone LF, LF CR and CR LF all end lines", "[A]\ra=1\nb=2\n\rc=3\r\nd=4",
                  "[A] (a)=(1) (b)=(2) (c)=(3) (d)=(4)", true},
        ParseCase{"no inline comments", "[A]\na=1 ; note", "[A] (a)=(1 ; note)", true},
        ParseCase{"blanks and TABs trimmed from values only", "[A]\n\t k \t=\t v w \t",
                  "[A] (\t k \t)=(v w)", true},
        ParseCase{"empty value, blank-only value, empty name", "[A]\nk=\nb=  \t\n=v",
                  "[A] (k)=() (b)=() ()=(v)", true},
        ParseCase{"the first of the four characters decides", "x[y]=z\na;b=c\n[K]\nq#[r]=s",
                  "[y] #(b=c) [K] #([r]=s)", true},
        ParseCase{"key line after blanks, text after the last bracket ignored",
                  "  [Main] ; note\n[x]y] z", "[Main] [x]y]", true},
        ParseCase{"key names keep blanks and inner brackets and markers",
                  "[ A ]\n[[a]]\n[a=b;c#d]\n[]", "[ A ] [[a]] [a=b;c#d] []", true},
        ParseCase{"unclosed or reversed brackets are ignored and keep the current key",
                  "[K]\n[A\n]A[\nx=1", "[K] (x)=(1)", true},
        ParseCase{"lines without a marker are ignored", "[K]\nplain text\n  \nx=1", "[K] (x)=(1)",
                  true},
        ParseCase{"comments: ';' and '#', blank kept, header before any key",
                  ";c\n# d\n[A]\n;k\n#  l", ";(c) ;( d) [A] #(k) #(  l)", true},
        ParseCase{"a NUL cuts its line only", "[A]\nx=1\0junk=2\ny=3\nz\0=4"s,
                  "[A] (x)=(1) (y)=(3)", true},
        ParseCase{"a NUL before the marker leaves no marker", "[A\0]\n;c"s, ";(c)", false},
        ParseCase{"values before any key go to the key with the empty name", "x=1\n;c\n[A]\ny=2",
                  "[] #(c) (x)=(1) [A] (y)=(2)", true},
        ParseCase{"a repeated key collects into the first; the second stays empty",
                  "[A]\nx=1\n[B]\n[A]\ny=2\n;c", "[A] #(c) (x)=(1) (y)=(2) [B] [A]", true},
        ParseCase{"a repeated value name replaces, first name kept, folding A-Z",
                  "[A]\nx=1\nX=2\ny=3", "[A] (x)=(2) (y)=(3)", true},
        ParseCase{"keys that differ in case are distinct lines but one lookup", "[a]\n[A]\nv=1",
                  "[a] (v)=(1) [A]", true},
        ParseCase{"bytes above 0x7F are not folded", "[\xC7\xD1]\nv=1\n[\xE7\xF1]\nw=2",
                  "[\xC7\xD1] (v)=(1) [\xE7\xF1] (w)=(2)", true},
        ParseCase{"header comments alone give false", ";only\n#comments", ";(only) ;(comments)",
                  false},
        ParseCase{"empty buffer gives false", "", "", false}));

// Length 7 covers "[A]\nx=1" only, so the rest of the array is never read even though it follows
// in memory.
TEST(Analyze, ReadsExactlyLengthBytes) {
  CTQMemoryIni doc;
  const char text[] = "[A]\nx=12345";
  EXPECT_TRUE(doc.Analyze(text, 7));
  EXPECT_EQ(Describe(doc), "[A] (x)=(1)");
}

// With nothing to read, the result only reports whether the document already had keys, which is
// why the call after AddKeyName gives true.
TEST(Analyze, ZeroOrNegativeLengthReadsNothing) {
  CTQMemoryIni doc;
  EXPECT_FALSE(doc.Analyze("[A]", 0));
  EXPECT_FALSE(doc.Analyze("[A]", -3));
  EXPECT_FALSE(doc.Analyze(nullptr, 5));
  doc.AddKeyName("K");
  EXPECT_TRUE(doc.Analyze("[A]", 0));
  EXPECT_EQ(Describe(doc), "[K]");
}

// The second text's leading comment arrives while the current key name is empty and no key has
// that name, so it is dropped. Its [A] adds a second, empty A, while x=2 and y=3 land in the
// first.
TEST(Analyze, MergesIntoWhatTheDocumentHolds) {
  CTQMemoryIni doc;
  std::string first = ";h\n[A]\nx=1\n";
  std::string second = ";dropped: no key with the empty name\n[A]\nx=2\ny=3\n;k\n";
  ASSERT_TRUE(doc.Analyze(first.data(), static_cast<int>(first.size())));
  ASSERT_TRUE(doc.Analyze(second.data(), static_cast<int>(second.size())));
  EXPECT_EQ(Describe(doc), ";(h) [A] #(k) (x)=(2) (y)=(3) [A]");
}

// The case mode is read at each comparison: keys added case-sensitively stay two keys. After the
// switch, "KEY" finds index 0 and "NAME=3" replaces Key's Name value, keeping the stored spelling.
TEST(Analyze, CaseSwitchAppliesToLaterComparisons) {
  CTQMemoryIni doc;
  std::string text = "[Key]\nName=1\n[key]\nname=2\n";
  doc.CaseSensitive();
  doc.Analyze(text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(Describe(doc), "[Key] (Name)=(1) [key] (name)=(2)");
  EXPECT_EQ(doc.FindKey("KEY"), -1);

  doc.CaseInsensitive();
  EXPECT_EQ(doc.FindKey("KEY"), 0);
  EXPECT_EQ(doc.FindValue(1, "NAME"), 0);
  std::string more = "[KEY]\nNAME=3\n";
  doc.Analyze(more.data(), static_cast<int>(more.size()));
  EXPECT_EQ(Describe(doc), "[Key] (Name)=(3) [key] (name)=(2) [KEY]");
}

}  // namespace
