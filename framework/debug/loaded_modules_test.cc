/*
 * Checks the POSIX module list and the address-to-module lookup against this test binary itself.
 * The executable must come first, the C library must be listed, and the vdso must not be.
 */
#include "framework/debug/loaded_modules.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/debug/test_faults.h"

namespace {

TEST(LoadedModulesTest, ExecutableFirstWithItsFileNameThenLibrariesWithoutTheVdso) {
  std::vector<devedu::framework::LoadedModule> modules = devedu::framework::LoadedModules();
  ASSERT_GE(modules.size(), 2u);
  EXPECT_TRUE(modules[0].path.ends_with("/framework_debug_tests")) << modules[0].path;
  bool has_libc = false;
  for (const auto& module : modules) {
    EXPECT_LT(module.start, module.end) << module.path;
    // Each module must span at least one byte. None may be the vdso, which the kernel maps without
    // any file behind it.
    EXPECT_EQ(module.path.find("vdso"), std::string::npos);
    has_libc = has_libc || module.path.find("libc.so") != std::string::npos;
  }
  EXPECT_TRUE(has_libc);
}

TEST(LoadedModulesTest, ModuleFileAtFindsTheModuleOverAnAddress) {
  auto here = reinterpret_cast<ULONG_PTR>(&devedu::framework::LoadedModules);
  EXPECT_TRUE(
      devedu::framework::ModuleFileAt(here).value_or("").ends_with("/framework_debug_tests"));
  auto in_libc = devedu::testing::LibcFunctionAddress();
  EXPECT_NE(devedu::framework::ModuleFileAt(in_libc).value_or("").find("libc.so"),
            std::string::npos);
  // Address 0 lies in no module, so the lookup gives no file at all rather than an empty name.
  EXPECT_FALSE(devedu::framework::ModuleFileAt(0).has_value());
}

}  // namespace
