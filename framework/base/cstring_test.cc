/*
 * Tests CString and CStringArray with the default code page, in which 0xB0 leads a double-byte
 * character. They check that searches, trims, case mapping and case-insensitive comparison never
 * act on a trail byte that reads as ASCII, while slicing and indexing work on bytes. Out-of-range
 * indices and counts are checked to be clamped or ignored.
 */
#include "devedu/cstring.h"

#include <gtest/gtest.h>

namespace {

// "가" is B0 A1 and "A" inside "갂"-like pairs can be a trail byte: B0 41 is a
// double-byte character whose trail byte reads as 'A'.
const std::string kHangulGa = "\xB0\xA1";
const std::string kTrailA = "\xB0\x41";

TEST(CStringTest, HoldsNulBytesAndCountsThem) {
  // The std::string constructor keeps the NUL byte, which a C string would end at.
  CString text(std::string("a\0b", 3));
  EXPECT_EQ(text.GetLength(), 3);
  EXPECT_EQ(text.GetAt(1), '\0');
  EXPECT_EQ(text.Find('b'), 2);
  EXPECT_EQ(text.Find('\0'), 1);  // the byte itself, not an empty match at the start
  EXPECT_EQ(text.Find('\0', 2), -1);
  // An index past the end also reads as '\0', like the stored byte at 1.
  EXPECT_EQ(text.GetAt(7), '\0');
}

TEST(CStringTest, SlicesClampToTheString) {
  CString text("abcdef");
  EXPECT_EQ(text.Left(2), "ab");
  EXPECT_EQ(text.Left(-1), "");
  EXPECT_EQ(text.Left(99), "abcdef");
  EXPECT_EQ(text.Mid(4), "ef");
  EXPECT_EQ(text.Mid(2, 2), "cd");
  // The start clamps to 6 and the count to 0, giving an empty string.
  EXPECT_EQ(text.Mid(9, 2), "");
  EXPECT_EQ(text.Right(3), "def");
  EXPECT_EQ(text.Right(99), "abcdef");
}

TEST(CStringTest, FindSkipsTrailBytes) {
  // The characters start at bytes 0, 2 and 3, so byte 1, though it reads as 'A', is never matched.
  CString text((kTrailA + "xA").c_str());
  EXPECT_EQ(text.Find('A'), 3);
  EXPECT_EQ(text.Find("A"), 3);
  EXPECT_EQ(text.ReverseFind('A'), 3);
  EXPECT_EQ(text.Find("x", 1), 2);  // a start inside a character moves past it
  EXPECT_EQ(text.Find("zz"), -1);
  EXPECT_EQ(text.Find("x", 9), -1);
}

TEST(CStringTest, CaseMappingLeavesDoubleByteCharactersAlone) {
  CString text((kTrailA + "aB" + kHangulGa).c_str());
  text.MakeLower();
  EXPECT_EQ(text.str(), kTrailA + "ab" + kHangulGa);
  text.MakeUpper();
  EXPECT_EQ(text.str(), kTrailA + "AB" + kHangulGa);
}

TEST(CStringTest, CompareNoCaseFoldsAsciiOnly) {
  EXPECT_EQ(CString("Hello").CompareNoCase("hELLO"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
  // The trail bytes 0x41 and 0x61 are compared exactly, without case folding.
  EXPECT_NE(CString(kTrailA.c_str()).CompareNoCase("\xB0\x61"), 0);
  EXPECT_EQ(CString("MAE").CollateNoCase("mae"), 0);
}

TEST(CStringTest, ReplaceRemoveInsertDelete) {
  CString text("a,b,,c");
  // Each of the three commas becomes two semicolons, giving six, which the next replace and remove
  // count again.
  EXPECT_EQ(text.Replace(",", ";;"), 3);
  EXPECT_EQ(text, "a;;b;;;;c");
  EXPECT_EQ(text.Replace("", "x"), 0);
  EXPECT_EQ(text.Replace(';', ';'), 0);  // nothing changes, nothing counted
  EXPECT_EQ(text.Replace(';', '-'), 6);
  EXPECT_EQ(text.Remove('-'), 6);
  EXPECT_EQ(text, "abc");
  text.Insert(1, "XY");
  EXPECT_EQ(text, "aXYbc");
  text.Delete(1, 2);
  EXPECT_EQ(text, "abc");
  text.Delete(2, 99);
  EXPECT_EQ(text, "ab");
}

TEST(CStringTest, TrimKeepsTrailBytesThatLookLikeTrimmedCharacters) {
  CString spaced("  \t x y \r\n");
  EXPECT_EQ(spaced.Trim(), "x y");
  CString text((kTrailA + "AA").c_str());
  // The trail byte 0x41 stops the trim, though it reads as 'A'.
  EXPECT_EQ(text.TrimRight('A').str(), kTrailA);
  CString led((kTrailA + "B").c_str());
  EXPECT_EQ(led.TrimLeft("\xB0").str(), kTrailA + "B");  // a lead byte is not trimmed alone
  CString dots("..a..");
  EXPECT_EQ(dots.Trim('.'), "a");
}

TEST(CStringTest, FormatGrowsPastAnyFixedBuffer) {
  CString text;
  // 1000 bytes plus "-42" make 1003, past the 256-byte stack buffer, so the second formatting pass
  // runs.
  text.Format("%s-%d", std::string(1000, 'x').c_str(), 42);
  EXPECT_EQ(text.GetLength(), 1003);
  text.AppendFormat("%03d", 7);
  EXPECT_EQ(text.Right(6), "-42007");
}

TEST(CStringTest, BufferAccessReleasesAtTheFirstNul) {
  CString text;
  // GetBuffer fills the ten new bytes with '\0', so ReleaseBuffer finds the NUL right after "abc".
  char* buffer = text.GetBuffer(10);
  std::snprintf(buffer, 11, "abc");
  text.ReleaseBuffer();
  EXPECT_EQ(text, "abc");
  text.GetBufferSetLength(2);
  EXPECT_EQ(text, "ab");
}

TEST(CStringArrayTest, GrowsAndIgnoresOutOfRange) {
  CStringArray list;
  EXPECT_EQ(list.Add("a"), 0);
  list.SetAtGrow(3, "d");
  EXPECT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.GetAt(3), "d");
  EXPECT_EQ(list.GetAt(2), "");
  EXPECT_EQ(list.GetAt(-1), "");
  list.SetAt(9, "ignored");
  list.InsertAt(1, "b");
  // After the insert the items are a, b, "", "", d; removing index 2 leaves four.
  list.RemoveAt(2, 1);
  EXPECT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.GetAt(1), "b");
  EXPECT_EQ(list.GetUpperBound(), 3);
  list.InsertAt(6, "g");  // past the end: grows first, like SetAtGrow
  EXPECT_EQ(list.GetSize(), 7);
  EXPECT_EQ(list.GetAt(6), "g");
  EXPECT_EQ(list.GetAt(4), "");
}

}  // namespace
