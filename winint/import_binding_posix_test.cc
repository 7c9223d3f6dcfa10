/*
 * Checks the binding flags reported for three caller libraries: one linked lazily, one bound now,
 * and one with full RELRO.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "devedu/winint.h"

namespace {

TEST(ImportBindingTest, ReportsHowEachModuleIsBound) {
  // With LD_BIND_NOW set, the lazy library would also report that it is bound now.
  if (const char* bind_now = std::getenv("LD_BIND_NOW"); bind_now && *bind_now) {
    GTEST_SKIP() << "LD_BIND_NOW binds every module at load";
  }
  struct Case {
    const char* module;
    bool now;
    bool relro;
    bool full_relro;
  };
  const Case cases[] = {
      {"libdevedu_hook_caller_lazy.so", false, true, false},
      {"libdevedu_hook_caller_now.so", true, false, false},
      {"libdevedu_hook_caller_relro.so", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    // Each flag starts opposite to its expected value, so a flag left unwritten fails.
    devedu::ImportBinding binding{!c.now, !c.relro, !c.full_relro};
    ASSERT_TRUE(devedu::GetImportBinding(c.module, &binding));
    EXPECT_EQ(binding.now, c.now);
    EXPECT_EQ(binding.relro, c.relro);
    EXPECT_EQ(binding.full_relro, c.full_relro);
  }
}

}  // namespace
