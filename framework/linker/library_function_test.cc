/*
 * Tests LoadedLibraryFunction on shared libraries. A library's own definition is found. Each
 * missing or empty argument, an unknown version, and a function defined only by a dependency give
 * null. Looking in a library that is not loaded does not load it.
 */
#include "framework/linker/library_function.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/debug/loaded_modules.h"
#include "framework/linker/testing/hook_libraries.h"

namespace {

using devedu::framework::LoadedLibraryFunction;

// Matching on a slash plus the file name means "libfoo.so" is not counted as loaded because
// "/x/libxfoo.so" is.
bool IsLoaded(const std::string& file_name) {
  for (const auto& module : devedu::framework::LoadedModules()) {
    if (module.path.ends_with("/" + file_name)) return true;
  }
  return false;
}

TEST(LoadedLibraryFunctionTest, FindsTheLibrarysOwnDefinition) {
  EXPECT_EQ(LoadedLibraryFunction("libdevedu_hook_target.so", "HookTargetAnswer"),
            reinterpret_cast<void*>(&HookTargetAnswer));
  EXPECT_NE(LoadedLibraryFunction("libc.so.6", "getenv"), nullptr);
}

TEST(LoadedLibraryFunctionTest, MissingLibraryFunctionOrVersionGiveNull) {
  struct Case {
    const char* library;
    const char* function;
    const char* version;
  };
  const Case cases[] = {
      {"libdevedu_hook_target.so", "NoSuchFunction", nullptr},
      // Defined by the library the caller depends on, not by the caller.
      {"libdevedu_hook_caller_now.so", "HookTargetAnswer", nullptr},
      {"libc.so.6", "getenv", "NO_SUCH_VERSION"},
      {"libdevedu_hook_target.so", nullptr, nullptr},
      {"", "getenv", nullptr},
      {nullptr, "getenv", nullptr},
  };
  for (const Case& c : cases) {
    // The trace prints "(null)" for null arguments, since a null char pointer cannot be appended
    // to a string.
    SCOPED_TRACE(std::string(c.library ? c.library : "(null)") + " " +
                 (c.function ? c.function : "(null)"));
    EXPECT_EQ(LoadedLibraryFunction(c.library, c.function, c.version), nullptr);
  }
}

TEST(LoadedLibraryFunctionTest, LibraryThatIsNotLoadedStaysUnloaded) {
  // The check runs before and after the lookup, so a lookup that loaded the library would show up
  // in the loaded modules.
  ASSERT_FALSE(IsLoaded(DEVEDU_HOOK_ABSENT_LIBRARY));
  EXPECT_EQ(LoadedLibraryFunction(DEVEDU_HOOK_ABSENT_LIBRARY, "HookTargetAnswer"), nullptr);
  EXPECT_FALSE(IsLoaded(DEVEDU_HOOK_ABSENT_LIBRARY));
}

}  // namespace
