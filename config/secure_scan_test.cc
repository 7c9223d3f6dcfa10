// Scanning stored values into untyped destinations without overrunning
// them.
#include "config/secure_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "devedu/config.h"

namespace {

using devedu::config::ScanSecure;

// Packs a size into a pointer so that it can sit in the slot list straight after a string, set or
// character destination.
void* Capacity(size_t size) { return reinterpret_cast<void*>(size); }

TEST(SecureScan, NumbersOfEveryWidth) {
  int i = 0;
  short h = 0;
  signed char hh = 0;
  long l = 0;
  long long ll = 0;
  unsigned u = 0;
  unsigned x = 0;
  int octal = 0;
  int detected = 0;
  float f = 0;
  double lf = 0;
  long double big = 0;
  // Only 12 of the 16 slots are filled, and the format has 12 conversions, so the scan never
  // reaches the null slots.
  void* slots[16] = {&i, &h, &hh, &l, &ll, &u, &x, &octal, &detected, &f, &lf, &big};
  // A long fills every byte it has: 64 bits on Linux, 32 on Windows.
  const long widest = std::numeric_limits<long>::max() - 1;
  const std::string text =
      "-12 300 -5 " + std::to_string(widest) + " -9000000000 42 0x1F 017 0x10 1.5 2.25e3 3.5";
  EXPECT_EQ(ScanSecure(text.c_str(), "%d %hd %hhd %ld %lld %u %x %o %i %f %lf %Lf", slots, 16), 12);
  EXPECT_EQ(i, -12);
  EXPECT_EQ(h, 300);
  EXPECT_EQ(hh, -5);
  EXPECT_EQ(l, widest);
  EXPECT_EQ(ll, -9000000000LL);
  EXPECT_EQ(u, 42u);
  EXPECT_EQ(x, 0x1Fu);
  EXPECT_EQ(octal, 017);
  // %i takes its base from the prefix, so "0x10" is read as hexadecimal 16.
  EXPECT_EQ(detected, 16);
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_DOUBLE_EQ(lf, 2250.0);
  EXPECT_EQ(big, 3.5L);
}

TEST(SecureScan, WidthsLiteralsSuppressionAndCount) {
  int a = 0, b = 0, consumed = 0;
  void* slots[16] = {&a, &b, &consumed};
  // "%2d" takes "12" and "%*d" takes "345" into no slot. ',' matches, "%*[^;]" eats "skip", ';'
  // matches, and %d stores 678. %n stores 14 but is not counted, so the result is 2.
  EXPECT_EQ(ScanSecure("12345,skip;678", "%2d%*d ,%*[^;];%d%n", slots, 16), 2);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 678);
  EXPECT_EQ(consumed, 14);
}

TEST(SecureScan, StringsAndCharactersTakeTheirCapacity) {
  char word[8] = "xxxxxxx";
  char letters[3] = {'?', '?', '?'};
  char set[6];
  int n = 0;
  void* slots[16] = {word, Capacity(sizeof word), letters, Capacity(2),
                     set,  Capacity(sizeof set),  &n};
  // %s skips the blanks and reads "hello". %2c takes "AB". The set stops at 'c' with "12ab", and
  // %d fails on 'c', so three fields are assigned.
  EXPECT_EQ(ScanSecure("  hello  AB12abc", "%s %2c%[0-9a-b]%d", slots, 16), 3);
  EXPECT_STREQ(word, "hello");
  EXPECT_EQ(std::string(letters, 3), "AB?");  // %c writes no NUL
  EXPECT_STREQ(set, "12ab");
}

// The run-time reads a range written high to low as the same range.
TEST(SecureScan, SetRangesReadTheSameInEitherOrder) {
  // The input "cabd" must stop at 'd' for every one of these formats, the negated ones included.
  for (const char* format : {"%[a-c]", "%[c-a]", "%[^d-z]", "%[^z-d]"}) {
    char set[8] = "???????";
    void* slots[16] = {set, Capacity(sizeof set)};
    EXPECT_EQ(ScanSecure("cabd", format, slots, 16), 1) << format;
    EXPECT_STREQ(set, "cab") << format;
  }
}

struct OverflowCase {
  const char* what;
  const char* input;
  const char* format;
  size_t capacity;
  int result;
  const char* buffer_after;  // the 8-byte buffer as a string of its bytes
};

TEST(SecureScan, NothingIsWrittenPastACapacity) {
  // "abcdefg" plus its NUL fills all 8 bytes. One more character would need 9, so the buffer is
  // emptied and nothing is counted. %4c fills four bytes with no NUL, leaving "###".
  const OverflowCase cases[] = {
      {"string fits exactly", "abcdefg", "%s", 8, 1, "abcdefg"},
      {"string one too long: emptied, scan ends", "abcdefgh", "%s", 8, 0, ""},
      {"small capacity", "abc", "%s", 2, 0, ""},
      {"zero capacity: untouched", "abc", "%s", 0, 0, "#######"},
      {"width keeps the field within capacity", "abcdefghij", "%7s", 8, 1, "abcdefg"},
      {"set too long", "aaaaaaaaaa", "%[a]", 4, 0, ""},
      {"characters beyond capacity: untouched", "abcdef", "%5c", 4, 0, "#######"},
      {"characters within capacity", "abcdef", "%4c", 4, 1, "abcd###"},
  };
  for (const OverflowCase& c : cases) {
    char guard_before[8];
    char buffer[8];
    char guard_after[8];
    std::memset(guard_before, '!', sizeof guard_before);
    std::memset(guard_after, '!', sizeof guard_after);
    // Seven '#' and a NUL, so an untouched buffer reads as "#######".
    std::memset(buffer, '#', 7);
    buffer[7] = '\0';
    void* slots[16] = {buffer, Capacity(c.capacity)};
    EXPECT_EQ(ScanSecure(c.input, c.format, slots, 16), c.result) << c.what;
    EXPECT_STREQ(buffer, c.buffer_after) << c.what;
    EXPECT_EQ(std::string(guard_before, 8), "!!!!!!!!") << c.what;
    EXPECT_EQ(std::string(guard_after, 8), "!!!!!!!!") << c.what;
  }
}

TEST(SecureScan, FailuresAndTheEndOfInput) {
  int a = -1, b = -1;
  void* slots[16] = {&a, &b};
  // Empty and all-blank input end before any conversion, giving -1. "x" is a matching failure,
  // giving 0.
  EXPECT_EQ(ScanSecure("", "%d", slots, 16), -1);
  EXPECT_EQ(ScanSecure("   ", " %d", slots, 16), -1);
  EXPECT_EQ(ScanSecure("x", "%d", slots, 16), 0);
  EXPECT_EQ(ScanSecure("5", "%d %d", slots, 16), 1);
  EXPECT_EQ(a, 5);
  // The literal ',' does not match the blank, so only the first field is assigned.
  EXPECT_EQ(ScanSecure("7 8", "%d,%d", slots, 16), 1);
  EXPECT_EQ(ScanSecure("50%", "%d%%", slots, 16), 1);
  // With a slot count of 1, the second %d finds no slot.
  EXPECT_EQ(ScanSecure("1 2", "%d %d", slots, 1), 1);   // the slots ran out
  EXPECT_EQ(ScanSecure("1 2", "%d %y", slots, 16), 1);  // unknown conversion
  void* no_destination[16] = {nullptr};
  EXPECT_EQ(ScanSecure("1", "%d", no_destination, 16), 0);
  wchar_t wide[4];
  void* wide_slots[16] = {wide, Capacity(4)};
  EXPECT_EQ(ScanSecure("ab", "%ls", wide_slots, 16), 0);
}

TEST(GetValueV, ScansTheStoredText) {
  CTQMemoryIni doc;
  doc.SetValue("Window", "Rect", "10,20,300,400 main");
  doc.SetValue("Window", "Empty", "");
  int left = 0, top = 0, right = 0, bottom = 0;
  char name[5] = "????";
  // Section and key names match regardless of case. The count comes back unsigned: 10+20+300+400
  // makes 730.
  EXPECT_EQ(doc.GetValueV("window", "rect", "%d,%d,%d,%d %s", &left, &top, &right, &bottom, name,
                          Capacity(sizeof name)),
            5u);
  EXPECT_EQ(left + top + right + bottom, 730);
  EXPECT_STREQ(name, "main");

  char small[3] = "??";
  // Suppressed fields take no slots, so `small` and its capacity come first. "main" needs 5 bytes
  // against 3, so `small` is emptied and the count is 0.
  EXPECT_EQ(doc.GetValueV("Window", "Rect", "%*d,%*d,%*d,%*d %s", small, Capacity(sizeof small)),
            0u);
  EXPECT_STREQ(small, "");

  int untouched = 99;
  // An empty value and a missing key both return 0 without writing.
  EXPECT_EQ(doc.GetValueV("Window", "Empty", "%d", &untouched), 0u);
  EXPECT_EQ(doc.GetValueV("Window", "Missing", "%d", &untouched), 0u);
  EXPECT_EQ(untouched, 99);
  doc.SetValue("Window", "Blank", " ");
  // A value holding only a blank ends before the conversion, and the -1 comes back as all ones.
  EXPECT_EQ(doc.GetValueV("Window", "Blank", "%d", &untouched), 0xFFFFFFFFu);  // EOF
  EXPECT_EQ(untouched, 99);
}

}  // namespace
