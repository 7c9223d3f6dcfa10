// CTQAPIHook on Windows: the import address tables of a loaded library and
// of the program, with functions imported by name and by ordinal.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "devedu/winint.h"
#include "framework/linker/testing/hook_libraries.h"
#include "winint/api_hook_test_support.h"

namespace {

using devedu::testing::ModuleNames;
using devedu::testing::RecordingHook;

constexpr char kTarget[] = "libdevedu_hook_target.dll";
constexpr char kCaller[] = "libdevedu_hook_caller_now.dll";

constexpr int kReplacementAnswer = 1000;
constexpr int kReplacementByOrdinal = 2000;
int ReplacementAnswer() { return kReplacementAnswer; }
int ReplacementByOrdinal() { return kReplacementByOrdinal; }

// Function pointers of other types, through the generic one.
template <typename To, typename From>
To FunctionCast(From function) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}
PROC AsProc(HookFunction function) { return FunctionCast<PROC>(function); }

// The target's own export as the loader finds it.
PROC Exported(const char* name) { return GetProcAddress(GetModuleHandleA(kTarget), name); }

std::string ProgramName() {
  char path[MAX_PATH];
  const std::string program(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  return program.substr(program.find_last_of("\\/") + 1);
}

std::string Key(const std::string& function) { return std::string(kTarget) + ";" + function; }

// The caller imports HookTargetAnswer by name and HookTargetByOrdinal by
// ordinal alone: each is redirected in its import address table, named by
// name or by ordinal; the hook answers the target's own function, and
// unhooking puts it back.
TEST(ApiHookWin32Test, RedirectsALibrarysImportByNameAndByOrdinalUntilUnhooked) {
  const std::string ordinal = std::to_string(kHookTargetOrdinal);
  struct Import {
    const char* function;  // as HookAPI takes it
    PROC own;
    HookFunction replacement;
    int (*call)();
    int answer;
  };
  const Import imports[] = {
      {"HookTargetAnswer", Exported("HookTargetAnswer"), ReplacementAnswer, HookCallerNowAnswer,
       kHookTargetAnswer},
      {ordinal.c_str(), Exported(MAKEINTRESOURCEA(kHookTargetOrdinal)), ReplacementByOrdinal,
       HookCallerNowByOrdinal, kHookTargetByOrdinal},
      // HookTargetAnswer's ordinal (hook_target.def), though imported by name.
      {"1", Exported("HookTargetAnswer"), ReplacementAnswer, HookCallerNowAnswer,
       kHookTargetAnswer},
  };
  for (const Import& import : imports) {
    SCOPED_TRACE(import.function);
    ASSERT_NE(import.own, nullptr);
    RecordingHook hook;
    EXPECT_EQ(hook.HookAPI(kTarget, import.function, AsProc(import.replacement), "LIBDEVEDU_HOOK"),
              import.own);
    EXPECT_EQ(hook.ModulesOf(Key(import.function)), ModuleNames{kCaller});
    EXPECT_EQ(import.call(), import.replacement());
    EXPECT_EQ(FunctionCast<HookFunction>(import.own)(), import.answer);
    EXPECT_EQ(HookCallerNowOther(), kHookTargetOther);
    EXPECT_TRUE(hook.UnhookAPI(kTarget, import.function));
    EXPECT_EQ(import.call(), import.answer);
    EXPECT_FALSE(hook.UnhookAPI(kTarget, import.function));
  }
}

// The program imports HookTargetAnswer too: the filter picks the modules,
// and destroying the hook restores each one.
TEST(ApiHookWin32Test, FilterPicksTheModulesAndTheDestructorRestoresThem) {
  const std::string program = ProgramName();
  struct Case {
    const char* filter;
    ModuleNames patched;
  };
  const Case cases[] = {
      {"WININT_TESTS", {program}},
      {"libdevedu_hook_caller", {kCaller}},
      {nullptr, {program, kCaller}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter ? c.filter : "(null)");
    {
      RecordingHook hook;
      const PROC answer =
          hook.HookAPI(kTarget, "HookTargetAnswer", AsProc(ReplacementAnswer), c.filter);
      EXPECT_EQ(answer, c.patched.empty() ? nullptr : Exported("HookTargetAnswer"));
      EXPECT_EQ(hook.ModulesOf(Key("HookTargetAnswer")), c.patched);
      EXPECT_EQ(HookCallerNowAnswer() == kReplacementAnswer, c.patched.contains(kCaller));
      // The program's dllimport reads the address from its own slot.
      HookFunction seen_by_program = &HookTargetAnswer;
      EXPECT_EQ(seen_by_program == &ReplacementAnswer, c.patched.contains(program));
    }
    EXPECT_EQ(HookCallerNowAnswer(), kHookTargetAnswer);
    EXPECT_EQ(AsProc(&HookTargetAnswer), Exported("HookTargetAnswer"));
  }
}

TEST(ApiHookWin32Test, NothingIsPatchedForWhatNoModuleImports) {
  const std::string unexported = std::to_string(kHookTargetOrdinal + 1);
  struct Case {
    const char* what;
    const char* dll;
    const char* function;
  };
  const Case cases[] = {
      {"an ordinal the library does not export", kTarget, unexported.c_str()},
      {"the name of a function exported by ordinal only", kTarget, "HookTargetByOrdinal"},
      {"a function no module imports", kTarget, "HookTargetUnused"},
      {"a library that is not loaded", DEVEDU_HOOK_ABSENT_LIBRARY, "HookTargetAnswer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHook hook;
    EXPECT_EQ(hook.HookAPI(c.dll, c.function, AsProc(ReplacementAnswer), nullptr), nullptr);
    EXPECT_TRUE(hook.m_mapHookedModules.empty());
    EXPECT_FALSE(hook.UnhookAPI(c.dll, c.function));
  }
  EXPECT_EQ(GetModuleHandleA(DEVEDU_HOOK_ABSENT_LIBRARY), nullptr);
  EXPECT_EQ(HookCallerNowAnswer(), kHookTargetAnswer);
  EXPECT_EQ(HookCallerNowByOrdinal(), kHookTargetByOrdinal);
}

}  // namespace
