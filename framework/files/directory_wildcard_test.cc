#include <gtest/gtest.h>

#include "framework/files/directory.h"

namespace {

using devedu::framework::MatchesWildcard;

TEST(WildcardTest, MatchesWithoutRegardToCase) {
  EXPECT_TRUE(MatchesWildcard("TQDebug_20260101.log", "TQDebug_*.log"));
  EXPECT_TRUE(MatchesWildcard("tqdebug_x.LOG", "TQDebug_*.log"));
  EXPECT_FALSE(MatchesWildcard("TQDebug_1.log.bak", "TQDebug_*.log"));
  EXPECT_TRUE(MatchesWildcard("a1", "a?"));
}

// Only '*' and '?' are wildcards; '?' takes a whole double-byte character
// and a trail byte that looks like a letter keeps its case.
TEST(WildcardTest, MatchesWholeCharactersAndTakesOtherSignsLiterally) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } const kCases[] = {
      {"a[1].log", "a[1].*", true},
      {"a1.log", "a[1].*", false},
      {"\xb0\xa1.txt", "?.txt", true},
      {"\xb0\xa1x.txt", "?.txt", false},
      {"\x81\x41", "\x81\x61", false},
      {"\x81\x41", "\x81\x41", true},
      {"abcabd", "*abd", true},
      {"", "*", true},
      {"x", "", false},
      {"ab", "a**b", true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
}

}  // namespace
