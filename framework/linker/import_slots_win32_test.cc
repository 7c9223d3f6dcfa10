/*
 * Tests import slot rewriting on the test program's own import of GetTickCount. The rewrite must
 * find the slot whether the original address was looked up by name or by ordinal. A library or
 * address the program does not import gives false. The program's imports must be bound at load.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "devedu/exception.h"
#include "framework/linker/import_slots.h"
#include "framework/linker/library_function.h"

namespace {

using devedu::framework::ImportRewrite;
using devedu::framework::RewriteImportSlots;

constexpr DWORD kReplacedTicks = 12345;
DWORD WINAPI ReplacedTickCount() { return kReplacedTicks; }

ULONG_PTR Program() { return reinterpret_cast<ULONG_PTR>(GetModuleHandleW(nullptr)); }

// The ordinal kernel32 exports `function` under, found through the loader.
unsigned OrdinalOf(const void* function) {
  // Tries every valid ordinal until the loader's answer equals the address found by name. Ordinal
  // 0 is never valid, so returning it means no match.
  for (unsigned ordinal = 1; ordinal <= 0xFFFF; ++ordinal) {
    if (devedu::framework::LoadedLibraryFunctionByOrdinal("kernel32.dll", ordinal) == function) {
      return ordinal;
    }
  }
  return 0;
}

// The program calls GetTickCount through its import address table; the
// slot holds what the loader found by name, which is also what the ordinal
// names. Each form finds the slot, redirects the call and puts it back.
TEST(ImportSlotsTest, RedirectsTheProgramsImportFoundByNameAndByOrdinal) {
  void* by_name = devedu::framework::LoadedLibraryFunction("KERNEL32.dll", "GetTickCount");
  ASSERT_NE(by_name, nullptr);
  unsigned ordinal = OrdinalOf(by_name);
  ASSERT_NE(ordinal, 0u);
  void* by_ordinal = devedu::framework::LoadedLibraryFunctionByOrdinal("kernel32.dll", ordinal);
  // Each pass hooks and then unhooks, so the second pass starts from the slot as the loader filled
  // it. The lock keeps other rewrites out between the two steps.
  for (void* original : {by_name, by_ordinal}) {
    const devedu::framework::ImportSlotsLock lock;
    ImportRewrite hook{"kernel32.dll", "GetTickCount", original,
                       reinterpret_cast<const void*>(&ReplacedTickCount)};
    ASSERT_TRUE(RewriteImportSlots(Program(), hook));
    EXPECT_EQ(GetTickCount(), kReplacedTicks);
    // The slot now holds hook.to, so undoing the hook is a rewrite that matches that address and
    // stores the original back.
    ImportRewrite unhook{"kernel32.dll", "GetTickCount", hook.to, original};
    ASSERT_TRUE(RewriteImportSlots(Program(), unhook));
    EXPECT_NE(GetTickCount(), kReplacedTicks);
  }
}

TEST(ImportSlotsTest, NothingToRewriteGivesFalse) {
  void* original = devedu::framework::LoadedLibraryFunction("kernel32.dll", "GetTickCount");
  const devedu::framework::ImportSlotsLock lock;
  // One case names a library the program does not import from. The other names an address no slot
  // holds. Both leave nothing to rewrite.
  const ImportRewrite cases[] = {
      {"no_such.dll", "GetTickCount", original, nullptr},
      {"kernel32.dll", "GetTickCount", reinterpret_cast<const void*>(&ReplacedTickCount), nullptr},
  };
  for (const ImportRewrite& rewrite : cases) EXPECT_FALSE(RewriteImportSlots(Program(), rewrite));
  EXPECT_EQ(devedu::framework::LoadedLibraryFunction("not_loaded.dll", "GetTickCount"), nullptr);
  EXPECT_EQ(devedu::framework::LoadedLibraryFunctionByOrdinal("kernel32.dll", 0), nullptr);
}

TEST(ImportSlotsTest, ProgramIsBoundAtLoad) {
  devedu::framework::ImportBindingMode mode{};
  ASSERT_TRUE(devedu::framework::ReadImportBinding(Program(), &mode));
  // With no delay-load table, full_relro is relro and bound_at_load together, so it equals relro
  // whether or not the table's page is writable.
  EXPECT_TRUE(mode.bound_at_load);
  EXPECT_EQ(mode.full_relro, mode.relro);
}

}  // namespace
