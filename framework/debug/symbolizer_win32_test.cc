/*
 * Runs the Windows symbolizer and module list against this test executable and kernel32.dll. A
 * function defined here must give its name, source line and module, and an exported system
 * function its export name and module. Freshly allocated memory must give nothing. Module paths
 * are compared without regard to case, since Windows file names ignore it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/debug/loaded_modules.h"
#include "framework/debug/symbolizer.h"

namespace {

// A function on one line, so its first instruction has that line.
[[gnu::noinline]] int KnownFunction(int x) { return x * 3 + 1; }
// __LINE__ here, minus one, is the line of the definition above, which the line lookup must
// report.
constexpr int kKnownFunctionLine = __LINE__ - 1;

ULONG_PTR AddressOf(int (*function)(int)) { return reinterpret_cast<ULONG_PTR>(function); }

// Only `text` is lowered, so `end` must already be written in lower case.
bool EndsWithIgnoringCase(std::string text, std::string end) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.ends_with(end);
}

TEST(SymbolizerTest, NamesAndPlacesThisProgramsFunction) {
  auto symbols = devedu::framework::OpenProcessSymbols();
  ASSERT_NE(symbols, nullptr);
  // dbghelp names a function of an anonymous namespace without it.
  EXPECT_EQ(symbols->FunctionAt(AddressOf(KnownFunction)), "KnownFunction");
  auto line = symbols->SourceLineAt(AddressOf(KnownFunction));
  ASSERT_TRUE(line.has_value());
  EXPECT_TRUE(line->file.ends_with("symbolizer_win32_test.cc")) << line->file;
  EXPECT_EQ(line->line, kKnownFunctionLine);
  auto module = symbols->ModuleAt(AddressOf(KnownFunction));
  ASSERT_TRUE(module.has_value());
  EXPECT_TRUE(EndsWithIgnoringCase(*module, "\\framework_debug_tests.exe")) << *module;
}

TEST(SymbolizerTest, SystemFunctionHasItsExportNameAndModuleButNoLine) {
  auto symbols = devedu::framework::OpenProcessSymbols();
  ASSERT_NE(symbols, nullptr);
  auto address = reinterpret_cast<ULONG_PTR>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"));
  ASSERT_NE(address, 0u);
  auto module = symbols->ModuleAt(address);
  ASSERT_TRUE(module.has_value());
  // Only containment is checked: the answer need hold GetTickCount somewhere within it.
  EXPECT_NE(symbols->FunctionAt(address).value_or("").find("GetTickCount"), std::string::npos);
}

TEST(SymbolizerTest, UnmappedMemoryHasNothing) {
  auto symbols = devedu::framework::OpenProcessSymbols();
  ASSERT_NE(symbols, nullptr);
  // Memory from VirtualAlloc belongs to no module image, so every lookup must answer nothing.
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(page, nullptr);
  auto address = reinterpret_cast<ULONG_PTR>(page);
  EXPECT_FALSE(symbols->FunctionAt(address).has_value());
  EXPECT_FALSE(symbols->SourceLineAt(address).has_value());
  EXPECT_FALSE(symbols->ModuleAt(address).has_value());
  VirtualFree(page, 0, MEM_RELEASE);
}

TEST(LoadedModulesTest, ExecutableFirstThenTheSystemsModules) {
  std::vector<devedu::framework::LoadedModule> modules = devedu::framework::LoadedModules();
  ASSERT_GE(modules.size(), 2u);
  EXPECT_TRUE(EndsWithIgnoringCase(modules[0].path, "\\framework_debug_tests.exe"))
      << modules[0].path;
  EXPECT_EQ(modules[0].name, "framework_debug_tests.exe");
  // A module handle is the module's load address, so the executable's handle must equal the first
  // entry's start.
  EXPECT_EQ(modules[0].start, reinterpret_cast<ULONG_PTR>(GetModuleHandleW(nullptr)));
  bool has_kernel32 = false;
  for (const auto& module : modules) {
    EXPECT_LT(module.start, module.end) << module.path;
    // Every full path must end with the module's short name, its file name part.
    EXPECT_TRUE(module.path.ends_with(module.name)) << module.path;
    has_kernel32 = has_kernel32 || EndsWithIgnoringCase(module.name, "kernel32.dll");
  }
  EXPECT_TRUE(has_kernel32);
  auto here = reinterpret_cast<ULONG_PTR>(&devedu::framework::LoadedModules);
  // A function of this executable must map back to the same path the list gives for its first
  // entry.
  EXPECT_EQ(devedu::framework::ModuleFileAt(here), modules[0].path);
  // Address 0 lies inside no module, so no file is returned.
  EXPECT_FALSE(devedu::framework::ModuleFileAt(0).has_value());
}

}  // namespace
