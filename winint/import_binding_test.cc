/*
 * Null and empty names both select the program; lookups are case-sensitive, and a null output
 * pointer fails.
 */
#include <gtest/gtest.h>

#include "devedu/winint.h"

namespace {

TEST(ImportBindingTest, ProgramItselfByDefaultAndNothingForAnUnknownName) {
  devedu::ImportBinding binding{};
  EXPECT_TRUE(devedu::GetImportBinding(nullptr, &binding));
  EXPECT_TRUE(devedu::GetImportBinding("", &binding));
  EXPECT_FALSE(devedu::GetImportBinding("libdevedu_no_such_library.so", &binding));
  // Upper case misses the real module name.
  EXPECT_FALSE(devedu::GetImportBinding("LIBDEVEDU_HOOK_CALLER_NOW.SO", &binding));
  EXPECT_FALSE(devedu::GetImportBinding(nullptr, nullptr));
}

}  // namespace
