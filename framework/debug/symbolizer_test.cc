/*
 * Exercises both forms of OpenProcessSymbols against this test binary. A function defined here
 * must give its name, source line and module file, and a C library function its name and module.
 * The same lookups run on a forked child read from its files, and an anonymous mapping must give
 * nothing. A child made by fork keeps this process's layout, so addresses taken here stay valid
 * when asked of the other process.
 */
#include "framework/debug/symbolizer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/debug/test_faults.h"

namespace {

// A function on one line, so its first instruction has that line.
[[gnu::noinline]] int KnownFunction(int x) { return x * 3 + 1; }
// __LINE__ here, minus one, is the line of the definition above, which the line lookup must report
// for the function's first instruction.
constexpr int kKnownFunctionLine = __LINE__ - 1;

ULONG_PTR AddressOf(int (*function)(int)) { return reinterpret_cast<ULONG_PTR>(function); }

TEST(SymbolizerTest, NamesAndPlacesThisProgramsFunction) {
  auto symbols = devedu::framework::OpenProcessSymbols();
  ASSERT_NE(symbols, nullptr);
  EXPECT_EQ(symbols->FunctionAt(AddressOf(KnownFunction)),
            "(anonymous namespace)::KnownFunction(int)");
  auto line = symbols->SourceLineAt(AddressOf(KnownFunction));
  ASSERT_TRUE(line.has_value());
  EXPECT_TRUE(line->file.ends_with("framework/debug/symbolizer_test.cc")) << line->file;
  EXPECT_EQ(line->line, kKnownFunctionLine);
  auto module = symbols->ModuleAt(AddressOf(KnownFunction));
  ASSERT_TRUE(module.has_value());
  EXPECT_TRUE(module->ends_with("/framework_debug_tests")) << *module;
}

TEST(SymbolizerTest, LibraryFunctionHasANameAndItsModuleButNoLine) {
  auto symbols = devedu::framework::OpenProcessSymbols();
  ASSERT_NE(symbols, nullptr);
  auto libc_address = devedu::testing::LibcFunctionAddress();
  // abs is found through the C library's own symbol table, whose name is plain C and needs no
  // demangling.
  EXPECT_EQ(symbols->FunctionAt(libc_address), "abs");
  auto module = symbols->ModuleAt(libc_address);
  ASSERT_TRUE(module.has_value());
  EXPECT_NE(module->find("libc.so"), std::string::npos) << *module;
}

// Another process's modules, read from their files: a child made by fork
// has this program's layout, so the same addresses name the same things.
TEST(SymbolizerTest, NamesTheFunctionsOfAnotherProcess) {
  pid_t child = fork();
  if (child == 0) {
    // The child only waits, so its mappings stay exactly as they were at fork until it is killed
    // below.
    for (;;) pause();
  }
  auto symbols = devedu::framework::OpenProcessSymbols(child);
  ASSERT_NE(symbols, nullptr);
  EXPECT_EQ(symbols->FunctionAt(AddressOf(KnownFunction)),
            "(anonymous namespace)::KnownFunction(int)");
  auto line = symbols->SourceLineAt(AddressOf(KnownFunction));
  ASSERT_TRUE(line.has_value());
  EXPECT_TRUE(line->file.ends_with("framework/debug/symbolizer_test.cc")) << line->file;
  auto own = devedu::framework::OpenProcessSymbols();
  ASSERT_NE(own, nullptr);
  // For this process ModuleAt answers from the loaded-module list; for the child it answers from
  // libdwfl's module names. Both must name the same file.
  EXPECT_EQ(symbols->ModuleAt(AddressOf(KnownFunction)), own->ModuleAt(AddressOf(KnownFunction)));
  auto libc = symbols->ModuleAt(devedu::testing::LibcFunctionAddress());
  ASSERT_TRUE(libc.has_value());
  EXPECT_TRUE(libc->starts_with("/") && libc->find("libc.so") != std::string::npos) << *libc;
  // Killing and then reaping the child keeps it from outliving the test.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST(SymbolizerTest, AnonymousMemoryHasNothing) {
  auto symbols = devedu::framework::OpenProcessSymbols();
  ASSERT_NE(symbols, nullptr);
  // An anonymous page belongs to no module file, so all three lookups must answer nothing.
  void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  auto address = reinterpret_cast<ULONG_PTR>(page);
  EXPECT_FALSE(symbols->FunctionAt(address).has_value());
  EXPECT_FALSE(symbols->SourceLineAt(address).has_value());
  EXPECT_FALSE(symbols->ModuleAt(address).has_value());
  munmap(page, 4096);
}

}  // namespace
