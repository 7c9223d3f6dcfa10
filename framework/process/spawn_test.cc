#include "framework/process/spawn.h"

#include <gtest/gtest.h>

namespace {

using devedu::framework::QuoteCommandLine;
using devedu::framework::SplitArguments;

using Words = std::vector<std::string>;

TEST(SplitArgumentsTest, BlanksSeparateAndQuotesGroupWithoutInterpretation) {
  const std::pair<const char*, Words> cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  a   b  ", {"a", "b"}},
      {"\"two words\" x", {"two words", "x"}},
      {"pre\"in side\"post",
       {"pre"
        "in side"
        "post"}},
      {"\"\" x", {"", "x"}},
      {"$(rm -rf /);`id` >out", {"$(rm", "-rf", "/);`id`", ">out"}},
      {"\"unclosed tail", {"unclosed tail"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(SplitArguments(text), words) << text;
}

// Each argument comes back whole from a program that splits its command
// line by the Microsoft C run-time's rules: blanks and quotes inside are
// quoted, backslashes doubled only before a quote.
TEST(QuoteCommandLineTest, QuotesWhatTheRunTimeWouldSplit) {
  const std::pair<Words, const char*> cases[] = {
      {{"prog", "plain"}, "prog plain"},
      {{"prog", ""}, "prog \"\""},
      {{"prog", "two words", "tab\there"}, "prog \"two words\" \"tab\there\""},
      {{"prog", "say \"hi\""}, "prog \"say \\\"hi\\\"\""},
      {{"prog", "C:\\folder\\"}, "prog C:\\folder\\"},
      {{"prog", "C:\\my folder\\"}, "prog \"C:\\my folder\\\\\""},
      {{"prog", "a\\\"b"}, "prog \"a\\\\\\\"b\""},
      {{"prog", "$(x) `y` %PATH%"}, "prog \"$(x) `y` %PATH%\""},
  };
  for (const auto& [words, line] : cases) EXPECT_EQ(QuoteCommandLine(words), line) << line;
}

}  // namespace
