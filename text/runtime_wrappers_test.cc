/*
 * Tests the exported run-time wrappers and expects each to report failure through errno, with the
 * result codes EINVAL, ERANGE and EILSEQ, or to return null. Every test starts from errno 0, so a
 * check for 0 shows that a call left errno alone. Double-byte cases use code page 949 text and
 * check that no character is split or changed halfway. Guarded buffers check that no bounded call
 * writes past the size it was given.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "devedu/text_conversions.h"
#include "framework/testing/test_support.h"

namespace {

// Two Hangul syllables of code page 949: "가" (B0 A1) and "나" (B3 AA).
constexpr char kGa[] = "\xB0\xA1";
constexpr char kGaNa[] = "\xB0\xA1\xB3\xAA";

// A destination of `size` bytes followed by guard bytes that must survive.
template <size_t kSize>
struct Guarded {
  // The four bytes after kSize are filled with '#' and must stay that way after every bounded call
  // that was given kSize.
  char bytes[kSize + 4];
  Guarded() { std::memset(bytes, '#', sizeof bytes); }
  char* data() { return bytes; }
  bool guard_intact() const { return std::memcmp(bytes + kSize, "####", 4) == 0; }
};

class RuntimeWrappersTest : public ::testing::Test {
 protected:
  // The wrappers report only through errno, so each test has to start with it cleared.
  void SetUp() override { errno = 0; }
};

TEST_F(RuntimeWrappersTest, MemoryCopies) {
  char dst[4] = {'a', 'b', 'c', 'd'};
  MEMCPY(dst, "wxyz", 3);
  EXPECT_EQ(std::string(dst, 4), "wxyd");
  // The test expects a null source to set EINVAL and zero all four destination bytes.
  MEMCPY(dst, nullptr, 4);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(std::string(dst, 4), std::string(4, '\0'));
  errno = 0;
  MEMCPY(nullptr, "x", 1);
  EXPECT_EQ(errno, EINVAL);

  char overlap[] = "abcdef";
  // The source and destination overlap. Moving four bytes from offset 0 to offset 2 turns "abcdef"
  // into "ababcd".
  MEMMOVE(overlap + 2, overlap, 4);
  EXPECT_STREQ(overlap, "ababcd");
  errno = 0;
  MEMMOVE(overlap, nullptr, 2);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_STREQ(overlap, "ababcd");  // unlike MEMCPY, left alone
  errno = 0;
  // A zero count with null pointers is not an error.
  MEMMOVE(nullptr, nullptr, 0);
  EXPECT_EQ(errno, 0);
}

TEST_F(RuntimeWrappersTest, StrcpyLeavesDestinationEmptyWhenItDoesNotFit) {
  Guarded<4> dst;
  STRCPY(dst.data(), 4, "abc");
  EXPECT_STREQ(dst.data(), "abc");
  // "abcd" needs five bytes with its terminator, but the size is 4. The call gives ERANGE and an
  // empty string.
  STRCPY(dst.data(), 4, "abcd");
  EXPECT_EQ(errno, ERANGE);
  EXPECT_STREQ(dst.data(), "");
  std::strcpy(dst.data(), "old");
  STRCPY(dst.data(), 4, nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_STREQ(dst.data(), "");
  EXPECT_TRUE(dst.guard_intact());

  errno = 0;
  STRCPY(nullptr, 4, "a");
  EXPECT_EQ(errno, EINVAL);
  std::strcpy(dst.data(), "old");
  // With size 0 there is no room even for a terminator, so the destination keeps its old text.
  STRCPY(dst.data(), 0, "a");
  EXPECT_EQ(errno, EINVAL);
  EXPECT_STREQ(dst.data(), "old");  // no room even for a terminator

  WCSTOMBS(dst.data(), "xyz", 4);
  EXPECT_STREQ(dst.data(), "xyz");
}

TEST_F(RuntimeWrappersTest, StrncpyCountsBytesAndKeepsCharactersWhole) {
  Guarded<8> dst;
  STRNCPY(dst.data(), 8, "abcdef", 3);
  EXPECT_STREQ(dst.data(), "abc");
  // The count of 3 covers one whole character and the lead byte of the next. Only whole characters
  // are copied, so the result is 2 bytes.
  STRNCPY(dst.data(), 8, kGaNa, 3);  // the count ends inside "나"
  EXPECT_STREQ(dst.data(), kGa);
  STRNCPY(dst.data(), 8, "abc", 100);
  EXPECT_STREQ(dst.data(), "abc");
  STRNCPY(dst.data(), 8, "abc", 0);
  EXPECT_STREQ(dst.data(), "");
  EXPECT_EQ(errno, 0);
  // Nine bytes plus a terminator need 10 bytes, but the size is 8. The call gives ERANGE and an
  // empty string.
  STRNCPY(dst.data(), 8, "abcdefghij", 9);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_STREQ(dst.data(), "");
  errno = 0;
  // The test expects errno to stay 0 even though the copy is cut. With size 4 the limit is 3
  // bytes, which holds "a" and the whole double-byte character.
  STRNCPY(dst.data(), 4, "a\xB0\xA1xyz", kTruncateCount);  // cut to fit, "가" not halved
  EXPECT_EQ(errno, 0);
  EXPECT_STREQ(dst.data(), "a\xB0\xA1");
  // With size 3 the limit is 2 bytes. That would end inside the double-byte character, so only "a"
  // is kept.
  STRNCPY(dst.data(), 3, "a\xB0\xA1xyz", kTruncateCount);
  EXPECT_STREQ(dst.data(), "a");
  EXPECT_TRUE(dst.guard_intact());
}

TEST_F(RuntimeWrappersTest, TcsnccpyCountsCharacters) {
  Guarded<5> dst;
  // The count is in characters. Two double-byte characters are 4 bytes, and with the terminator
  // they fit in 5.
  EXPECT_EQ(TCSNCCPY(dst.data(), 5, "\xB0\xA1\xB3\xAA\xB4\xD9", 2), dst.data());
  EXPECT_STREQ(dst.data(), kGaNa);
  EXPECT_EQ(TCSNCCPY(dst.data(), 5, "a\xB0\xA1z", 3), dst.data());
  EXPECT_STREQ(dst.data(), "a\xB0\xA1z");
  EXPECT_EQ(TCSNCCPY(dst.data(), 4, kGaNa, 2), nullptr);  // needs 5 bytes
  EXPECT_EQ(errno, ERANGE);
  EXPECT_STREQ(dst.data(), "");
  errno = 0;
  // Cutting to size 4 leaves 3 bytes. Only the first double-byte character fits whole, so that is
  // all that is copied.
  EXPECT_EQ(TCSNCCPY(dst.data(), 4, kGaNa, kTruncateCount), dst.data());
  EXPECT_STREQ(dst.data(), kGa);
  EXPECT_EQ(TCSNCCPY(dst.data(), 5, nullptr, 1), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_TRUE(dst.guard_intact());
}

TEST_F(RuntimeWrappersTest, WcsncpyCountsUnits) {
  wchar_t dst[4] = {L'x', L'x', L'x', L'x'};
  EXPECT_EQ(WCSNCPY(dst, 4, L"abcdef", 3), dst);
  EXPECT_EQ(std::wstring(dst), L"abc");
  // Four units need a fifth for the terminator, but the size is 4. The call returns null, sets
  // ERANGE and empties the destination.
  EXPECT_EQ(WCSNCPY(dst, 4, L"abcdef", 4), nullptr);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(dst[0], L'\0');
  // Cutting to size 4 copies 3 units and returns the destination.
  EXPECT_EQ(WCSNCPY(dst, 4, L"abcdef", kTruncateCount), dst);
  EXPECT_EQ(std::wstring(dst), L"abc");
  EXPECT_EQ(WCSNCPY(nullptr, 4, L"a", 1), nullptr);
}

TEST_F(RuntimeWrappersTest, StrtokWalksTokens) {
  char text[] = ",a,b;;c,";
  char* context = nullptr;
  std::string tokens;
  // The first call passes the text and later calls pass null with the same context. Leading,
  // repeated and trailing delimiters yield no empty tokens.
  for (char* token = STRTOK(text, ",;", &context); token; token = STRTOK(nullptr, ",;", &context)) {
    tokens += std::string(token) + "|";
  }
  EXPECT_EQ(tokens, "a|b|c|");
  EXPECT_EQ(errno, 0);
}

TEST_F(RuntimeWrappersTest, StrtokMatchesWholeCharacters) {
  // "B" does not split the syllable whose trail byte is 'B'.
  char trail[] =
      "\x81\x42"
      "Bx";
  char* context = nullptr;
  // The delimiter 'B' matches only a one-byte character. The double-byte character whose trail
  // byte is 'B' stays inside the token.
  EXPECT_STREQ(STRTOK(trail, "B", &context), "\x81\x42");
  EXPECT_STREQ(STRTOK(nullptr, "B", &context), "x");
  EXPECT_EQ(STRTOK(nullptr, "B", &context), nullptr);

  // A double-byte delimiter.
  char text[] =
      "a\xB0\xA1"
      "b";
  context = nullptr;
  EXPECT_STREQ(STRTOK(text, kGa, &context), "a");
  EXPECT_STREQ(STRTOK(nullptr, kGa, &context), "b");
}

TEST_F(RuntimeWrappersTest, StrtokRefusesBadParameters) {
  char text[] = "a b";
  char* context = nullptr;
  EXPECT_EQ(STRTOK(text, nullptr, &context), nullptr);
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  EXPECT_EQ(STRTOK(text, " ", nullptr), nullptr);
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  // The context is still null here because the earlier calls failed. A null text with a null
  // context is EINVAL.
  EXPECT_EQ(STRTOK(nullptr, " ", &context), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

struct SplitCase {
  const char* path;
  const char* dir;
  const char* fname;
  const char* ext;
};

// Only the last '/' ends the folder and only the last dot of the name starts the extension. So
// "/a.b/c" has no extension, and ".profile" is all extension with an empty name.
TEST_F(RuntimeWrappersTest, SplitpathTable) {
  const SplitCase cases[] = {
      {"/home/user/file.tar.gz", "/home/user/", "file.tar", ".gz"},
      {"name", "", "name", ""},
      {"/dir/", "/dir/", "", ""},
      {"/a.b/c", "/a.b/", "c", ""},
      {".profile", "", "", ".profile"},
      {"", "", "", ""},
  };
  for (const SplitCase& c : cases) {
    // Each buffer starts as "x" to show that the call overwrites it. The drive is always empty
    // here.
    char drive[3] = "x", dir[256] = "x", fname[256] = "x", ext[256] = "x";
    SPLITPATH(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, "") << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
}

TEST_F(RuntimeWrappersTest, SplitpathSkipsNullBuffersAndEmptiesAllOnError) {
  char fname[256] = "x";
  SPLITPATH("/a/b.c", nullptr, nullptr, fname, nullptr);
  EXPECT_STREQ(fname, "b");

  char dir[256] = "x", ext[256] = "x";
  const std::string long_name = "/d/" + std::string(300, 'n') + ".e";
  // The 300-byte name does not fit 256 bytes. The folder fits, but it is emptied as well and no
  // part keeps output.
  SPLITPATH(long_name.c_str(), nullptr, dir, fname, ext);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_STREQ(dir, "");
  EXPECT_STREQ(fname, "");
  EXPECT_STREQ(ext, "");

  std::strcpy(dir, "x");
  errno = 0;
  // A null path is EINVAL, and every buffer that was given is still emptied.
  SPLITPATH(nullptr, nullptr, dir, nullptr, nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_STREQ(dir, "");
}

TEST_F(RuntimeWrappersTest, FopenChecksTheMode) {
  devedu::testing::ScratchFolder scratch;
  const std::string path = scratch / "f.bin";
  FILE* out = FOPEN(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("hello", out);
  std::fclose(out);
  // "rt" is accepted. 't' adds nothing to the mode passed on.
  FILE* in = FOPEN(path.c_str(), "rt");
  ASSERT_NE(in, nullptr);
  char line[8] = {};
  EXPECT_NE(std::fgets(line, sizeof line, in), nullptr);
  std::fclose(in);
  EXPECT_STREQ(line, "hello");

  // These are refused in turn: empty, an unknown first letter, 'w' used as a flag, a repeated '+',
  // 'b' together with 't', 'x' without 'w', and ','.
  for (const char* bad : {"", "q", "rw", "r++", "rbt", "rx", "r,ccs=UTF-8"}) {
    errno = 0;
    EXPECT_EQ(FOPEN(path.c_str(), bad), nullptr) << bad;
    EXPECT_EQ(errno, EINVAL) << bad;
  }
  EXPECT_EQ(FOPEN(path.c_str(), nullptr), nullptr);
  EXPECT_EQ(FOPEN(nullptr, "r"), nullptr);
  // A valid mode for a missing file fails in the open itself, so errno is ENOENT and not EINVAL.
  EXPECT_EQ(FOPEN((scratch / "missing").c_str(), "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

struct ItoaCase {
  int value;
  int radix;
  const char* text;
};

TEST_F(RuntimeWrappersTest, ItotWritesEveryRadix) {
  const ItoaCase cases[] = {
      {0, 10, "0"},
      {255, 16, "ff"},
      {-255, 10, "-255"},
      {-1, 16, "ffffffff"},  // signed only in radix 10
      {-1, 2, "11111111111111111111111111111111"},
      {35, 36, "z"},
      {INT_MIN, 10, "-2147483648"},
      {INT_MAX, 8, "17777777777"},
  };
  for (const ItoaCase& c : cases) {
    char buffer[40] = "x";
    EXPECT_EQ(ITOT(c.value, buffer, sizeof buffer, c.radix), buffer);
    EXPECT_STREQ(buffer, c.text) << c.value << " radix " << c.radix;
  }
}

TEST_F(RuntimeWrappersTest, ItotAndItowRefuseWhatDoesNotFit) {
  Guarded<5> buffer;
  // "-1234" needs 6 bytes with its terminator, but the size is 5. The test expects the buffer to
  // be returned emptied, with errno set to ERANGE.
  EXPECT_EQ(ITOT(-1234, buffer.data(), 5, 10), buffer.data());
  EXPECT_EQ(errno, ERANGE);
  EXPECT_STREQ(buffer.data(), "");
  EXPECT_EQ(ITOT(12345, buffer.data(), 5, 10), buffer.data());
  EXPECT_STREQ(buffer.data(), "");
  errno = 0;
  EXPECT_EQ(ITOT(1234, buffer.data(), 5, 10), buffer.data());
  EXPECT_STREQ(buffer.data(), "1234");
  // Radix 37 is outside 2 to 36. The call gives EINVAL and empties the buffer, but the buffer is
  // still returned.
  EXPECT_EQ(ITOT(1, buffer.data(), 5, 37), buffer.data());
  EXPECT_EQ(errno, EINVAL);
  EXPECT_STREQ(buffer.data(), "");
  EXPECT_EQ(ITOT(1, nullptr, 5, 10), nullptr);
  EXPECT_TRUE(buffer.guard_intact());

  wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
  ITOW(-42, wide, 4, 10);
  EXPECT_EQ(std::wstring(wide), L"-42");
  // "-420" needs 5 units with its terminator, but the size is 4, so the result is empty.
  ITOW(-420, wide, 4, 10);
  EXPECT_EQ(wide[0], L'\0');
  ITOW(1, wide, 4, 1);
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(RuntimeWrappersTest, WcslwrLowersAsciiAndNeedsATerminator) {
  wchar_t text[] = L"AbC\uAC00Z";
  // The size 6 counts the terminator. The non-ASCII unit is left unchanged.
  EXPECT_EQ(WCSLWR(text, 6), text);
  EXPECT_EQ(std::wstring(text), L"abc\uAC00z");
  wchar_t unterminated[3] = {L'A', L'B', L'C'};
  // No terminator is found within 3 units. The call gives EINVAL and zeroes only the first unit.
  EXPECT_EQ(WCSLWR(unterminated, 3), unterminated);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(unterminated[0], L'\0');
  EXPECT_EQ(unterminated[1], L'B');
}

TEST_F(RuntimeWrappersTest, MbstowcsConvertsTheCodePage) {
  wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
  // The literal '?' is not read as an undefined byte, because the converted text holds no more '?'
  // than the source does.
  MBSTOWCS(wide, "a\xB0\xA1?", 4);
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(std::wstring(wide), L"a\uAC00?");
  // "abcd" converts to four units, which leaves no room for the terminator in 4, so the call gives
  // ERANGE.
  MBSTOWCS(wide, "abcd", 4);  // four characters and a terminator need 5
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(wide[0], L'\0');

  for (const char* undefined : {"a\x80", "ab\xB0", "\xFF"}) {
    std::wcscpy(wide, L"old");
    errno = 0;
    MBSTOWCS(wide, undefined, 4);
    EXPECT_EQ(errno, EILSEQ) << undefined;
    EXPECT_EQ(wide[0], L'\0');
  }
  errno = 0;
  MBSTOWCS(wide, nullptr, 4);
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  // A null destination with size 0 and a source converts nothing and is not an error.
  MBSTOWCS(nullptr, "abc", 0);
  EXPECT_EQ(errno, 0);
}

TEST_F(RuntimeWrappersTest, MultibyteCaseMapping) {
  // "\x81\x42" and "\x8C\x63" are syllables whose trail bytes are 'B' and 'c'.
  char lower[] = "AbZ\x81\x42X";
  // Only one-byte characters are mapped. The trail byte of a double-byte character keeps its
  // value.
  EXPECT_EQ(TCSLWR(lower, sizeof lower), lower);
  EXPECT_STREQ(lower, "abz\x81\x42x");
  char upper[] = "aBz\x8C\x63x";
  EXPECT_EQ(STRUPR(upper, sizeof upper), upper);
  EXPECT_STREQ(upper, "ABZ\x8C\x63X");

  char unterminated[3] = {'A', 'B', 'C'};
  EXPECT_EQ(TCSLWR(unterminated, 3), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(unterminated[0], '\0');
  errno = 0;
  // A null buffer with size 0 returns null but leaves errno 0. With a non-zero size it is EINVAL.
  EXPECT_EQ(STRUPR(nullptr, 0), nullptr);
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(STRUPR(nullptr, 4), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace
