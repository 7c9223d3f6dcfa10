#include <gtest/gtest.h>

#include "devedu/winint.h"

namespace {

// Every import of a library linked the ordinary way is bound at load; its
// import address table is either writable or read-only as a whole.
TEST(ImportBindingWin32Test, ALinkedLibraryIsBoundAtLoad) {
  devedu::ImportBinding binding{false, true, false};
  ASSERT_TRUE(devedu::GetImportBinding("libdevedu_hook_caller_now.dll", &binding));
  EXPECT_TRUE(binding.now);
  EXPECT_EQ(binding.full_relro, binding.relro);
  EXPECT_FALSE(devedu::GetImportBinding("LIBDEVEDU_HOOK_CALLER_NOW.DLL", &binding));
}

}  // namespace
