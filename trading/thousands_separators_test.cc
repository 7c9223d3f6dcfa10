#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "devedu/trading.h"

namespace {

struct CommaCase {
  const char* text;
  const char* expected;
};

// Runs `call` in a child process and expects it to come back. With a null
// argument nothing is there to change, so coming back is what can be shown;
// a crash is then reported as the test's failure instead of ending the run.
// The child is a new run of this program rather than a fork, since earlier
// tests may have left threads behind.
void ExpectToComeBack(void (*call)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        call();
        std::fputs("came back", stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "came back");
}

std::string WithCommaString(const char* text) {
  CString s(text);
  PutCommaString(&s);
  return s.str();
}

TEST(PutCommaStringTest, GroupsTheIntegerPart) {
  const CommaCase cases[] = {
      {"1234", "1,234"},
      {"1234567", "1,234,567"},
      {"-1234567", "-1,234,567"},
      {"+1234567", "+1,234,567"},
      {"-123", "-123"},
      {"123", "123"},
      {"", ""},
      {"1,234", "1,234"},
      {"12,345678", "12,345678"},
      {"1234.5678", "1,234.5678"},
      {"1234567.1234567", "1,234,567.1234567"},
      {"12.345", "12.345"},
      {"1.2.345678", "1.2.345678"},
      {"abc 12345", "abc 12,345"},
      {"abc12345", "abc12,345"},
      // A word after the number stays after the decimal part.
      {"1234.56 won", "1,234.56 won"},
      {"$1234567.5USD", "$1,234,567.5USD"},
      {"\xB1\xDD\xBE\xD7 1234567\xBF\xF8", "\xB1\xDD\xBE\xD7 1,234,567\xBF\xF8"},
      // Nothing that can start a number: unchanged.
      {"abcdef", "abcdef"},
      {"price: n/a", "price: n/a"},
      // A blank or sign in front of the last three digits closes the number.
      {"12 345678", "12 345,678"},
      {"1234 5678", "123,4 5,678"},
      // Any other character stops the grouping.
      {"12a4567", "1,2a4,567"},
      {"1x234567", "1x234,567"},
  };
  for (const CommaCase& c : cases) EXPECT_EQ(WithCommaString(c.text), c.expected) << c.text;
}

TEST(PutCommaStringTest, NullIsIgnored) {
  ExpectToComeBack([] { PutCommaString(nullptr); });
}

std::string WithCommaStr(const char* text, size_t capacity = 2048) {
  std::vector<char> buffer(capacity, '\x7F');
  std::strcpy(buffer.data(), text);
  PutCommaStr(reinterpret_cast<char**>(buffer.data()));
  return std::string(buffer.data());
}

TEST(PutCommaStrTest, GroupsInTheCallersBuffer) {
  const CommaCase cases[] = {
      {"1234", "1,234"},
      {"-123", "-123"},
      {"123", "123"},
      {"", ""},
      {"abc1234xyz", "abc1,234xyz"},
      {"-1234567", "-1,234,567"},
      // No special case for a comma or for short texts.
      {"1,234", "1,234"},
      {"12", "12"},
      // No decimal part: the dot is an ordinary character and stops grouping.
      {"1234.5678", "123,4.5,678"},
      {"abcdef", "abcdef"},
      {"\xB1\xDD 1234567\xBF\xF8", "\xB1\xDD 1,234,567\xBF\xF8"},
  };
  for (const CommaCase& c : cases) EXPECT_EQ(WithCommaStr(c.text), c.expected) << c.text;
}

TEST(PutCommaStrTest, WritesOnlyTheResultAndItsTerminator) {
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  std::strcpy(buffer, "x1234567");
  PutCommaStr(reinterpret_cast<char**>(buffer));
  EXPECT_STREQ(buffer, "x1,234,567");
  EXPECT_EQ(std::string(buffer + 11, 5), "#####");
}

TEST(PutCommaStrTest, TextsBeyondTheWorkingBuffersAreLeftAlone) {
  // 1023 characters fit a 1024-character working buffer; with commas the
  // result would not, so the digits stay as they are.
  std::string digits(1023, '7');
  EXPECT_EQ(WithCommaStr(digits.c_str()), digits);
  std::string longer(1500, '7');
  EXPECT_EQ(WithCommaStr(longer.c_str()), longer);
  // The longest text whose grouped form still fits: 768 digits and 255 commas.
  std::string fits(768, '1');
  std::string grouped = WithCommaStr(fits.c_str());
  EXPECT_EQ(grouped.size(), 1023u);
  EXPECT_EQ(grouped.substr(0, 8), "111,111,");
  std::string one_more(769, '1');
  EXPECT_EQ(WithCommaStr(one_more.c_str()), one_more);
  // A prefix and suffix count too.
  std::string padded = std::string(1018, 'a') + "12345";
  EXPECT_EQ(WithCommaStr(padded.c_str()), padded);
  std::string padded_fits = std::string(1017, 'a') + "12345";
  EXPECT_EQ(WithCommaStr(padded_fits.c_str()), std::string(1017, 'a') + "12,345");
}

TEST(PutCommaStrTest, NullIsIgnored) {
  ExpectToComeBack([] { PutCommaStr(nullptr); });
}

}  // namespace
