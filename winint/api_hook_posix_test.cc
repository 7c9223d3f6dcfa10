#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "devedu/winint.h"
#include "framework/debug/loaded_modules.h"
#include "framework/linker/import_slots.h"
#include "framework/linker/library_function.h"
#include "framework/linker/testing/hook_libraries.h"
#include "framework/testing/sanitizers.h"
#include "winint/api_hook_test_support.h"

namespace {

constexpr char kTarget[] = "libdevedu_hook_target.so";
constexpr char kLazy[] = "libdevedu_hook_caller_lazy.so";
constexpr char kNow[] = "libdevedu_hook_caller_now.so";
constexpr char kRelro[] = "libdevedu_hook_caller_relro.so";
constexpr char kAnswerKey[] = "libdevedu_hook_target.so;HookTargetAnswer";

constexpr int kReplacementAnswer = 1000;
constexpr int kSecondReplacementAnswer = 2000;
constexpr int kReplacementOther = 700;

int ReplacementAnswer() { return kReplacementAnswer; }
int SecondReplacementAnswer() { return kSecondReplacementAnswer; }
int ReplacementOther() { return kReplacementOther; }

PROC AsProc(HookFunction function) { return reinterpret_cast<PROC>(function); }

using devedu::testing::ModuleNames;
using devedu::testing::RecordingHook;

// HookTargetAnswer as the target library defines it, whatever the
// program's own slot holds meanwhile.
PROC OwnAnswer() {
  return reinterpret_cast<PROC>(
      devedu::framework::LoadedLibraryFunction(kTarget, "HookTargetAnswer"));
}

std::string ProgramName() {
  const std::string path = devedu::framework::LoadedModules().front().path;
  return path.substr(path.rfind('/') + 1);
}

bool IsLoaded(const std::string& file_name) {
  for (const auto& module : devedu::framework::LoadedModules()) {
    if (module.path.ends_with("/" + file_name)) return true;
  }
  return false;
}

struct Caller {
  const char* name;
  HookFunction answer;
  HookFunction (*answer_address)();
};

const Caller kCallers[] = {
    {kLazy, HookCallerLazyAnswer, HookCallerLazyAnswerAddress},
    {kNow, HookCallerNowAnswer, HookCallerNowAnswerAddress},
    {kRelro, HookCallerRelroAnswer, HookCallerRelroAnswerAddress},
};

// Every caller reaches the target's own HookTargetAnswer.
void ExpectEveryCallerUnhooked() {
  for (const Caller& caller : kCallers) {
    EXPECT_EQ(caller.answer(), kHookTargetAnswer) << caller.name;
    EXPECT_EQ(AsProc(caller.answer_address()), OwnAnswer()) << caller.name;
  }
}

// Runs first, while the lazily bound caller has never called
// HookTargetOther: its slot is hooked and restored before it is bound.
TEST(ApiHookTest, DestroyingTheHookRestoresEveryHookItHolds) {
  {
    RecordingHook hook;
    ASSERT_NE(hook.HookAPI(kTarget, "HookTargetOther", AsProc(ReplacementOther), "libdevedu_hook"),
              nullptr);
    ASSERT_NE(
        hook.HookAPI(kTarget, "HookTargetAnswer", AsProc(ReplacementAnswer), "libdevedu_hook"),
        nullptr);
    EXPECT_EQ(hook.ModulesOf(kAnswerKey), (ModuleNames{kLazy, kNow, kRelro}));
    EXPECT_EQ(HookCallerLazyOther(), kReplacementOther);
    EXPECT_EQ(HookCallerRelroOther(), kReplacementOther);
    EXPECT_EQ(HookCallerNowAnswer(), kReplacementAnswer);
  }
  EXPECT_EQ(HookCallerLazyOther(), kHookTargetOther);
  EXPECT_EQ(HookCallerNowOther(), kHookTargetOther);
  EXPECT_EQ(HookCallerRelroOther(), kHookTargetOther);
  ExpectEveryCallerUnhooked();
}

TEST(ApiHookTest, EachBindingModeReachesTheReplacementUntilUnhooked) {
  for (const Caller& caller : kCallers) {
    SCOPED_TRACE(caller.name);
    RecordingHook hook;
    ASSERT_EQ(hook.HookAPI(kTarget, "HookTargetAnswer", AsProc(ReplacementAnswer), caller.name),
              OwnAnswer());
    EXPECT_EQ(caller.answer(), kReplacementAnswer);
    EXPECT_EQ(caller.answer_address(), &ReplacementAnswer);
    for (const Caller& other : kCallers) {
      if (&other == &caller) continue;
      EXPECT_EQ(other.answer(), kHookTargetAnswer) << other.name;
    }
    EXPECT_EQ(hook.ModulesOf(kAnswerKey), ModuleNames{caller.name});
    EXPECT_EQ(hook.m_mapNewProcs[kAnswerKey], AsProc(ReplacementAnswer));
    EXPECT_TRUE(hook.UnhookAPI(kTarget, "HookTargetAnswer"));
    EXPECT_TRUE(hook.m_mapHookedModules.empty());
    EXPECT_TRUE(hook.m_mapNewProcs.empty());
    ExpectEveryCallerUnhooked();
    EXPECT_FALSE(hook.UnhookAPI(kTarget, "HookTargetAnswer"));
  }
}

TEST(ApiHookTest, FilterPatchesOnlyModulesWhoseNameBeginsWithItInAnyCase) {
  const std::string program = ProgramName();
  struct Case {
    const char* filter;
    ModuleNames patched;
  };
  const Case cases[] = {
      {"libdevedu_hook_caller_n", {kNow}},
      {"LIBDEVEDU_HOOK_CALLER_", {kLazy, kNow, kRelro}},
      {"libDEVedu_hook", {kLazy, kNow, kRelro}},
      // Two letters, the program's own in the other case: the program only.
      {"WI", {program}},
      {"", {kLazy, kNow, kRelro, program}},
      {nullptr, {kLazy, kNow, kRelro, program}},
      {"zz", {}},
  };
  ASSERT_EQ(program.substr(0, 2), "wi");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter ? c.filter : "(null)");
    RecordingHook hook;
    const PROC own = OwnAnswer();
    const PROC answer =
        hook.HookAPI(kTarget, "HookTargetAnswer", AsProc(ReplacementAnswer), c.filter);
    EXPECT_EQ(answer, c.patched.empty() ? nullptr : own);
    EXPECT_EQ(hook.ModulesOf(kAnswerKey), c.patched);
    for (const Caller& caller : kCallers) {
      const bool hooked = c.patched.contains(caller.name);
      EXPECT_EQ(caller.answer(), hooked ? kReplacementAnswer : kHookTargetAnswer) << caller.name;
    }
    // The program's own data slot is where its &HookTargetAnswer comes from.
    HookFunction seen_by_program = &HookTargetAnswer;
    EXPECT_EQ(seen_by_program == &ReplacementAnswer, c.patched.contains(program));
  }
  ExpectEveryCallerUnhooked();
}

TEST(ApiHookTest, HookingAKeyAgainRecordsOnlyTheModulesOfTheNewCall) {
  RecordingHook hook;
  ASSERT_NE(hook.HookAPI(kTarget, "HookTargetAnswer", AsProc(ReplacementAnswer), kLazy), nullptr);
  // The lazy caller no longer holds the function and is not patched again.
  ASSERT_EQ(
      hook.HookAPI(kTarget, "HookTargetAnswer", AsProc(SecondReplacementAnswer), "libdevedu_hook"),
      OwnAnswer());
  EXPECT_EQ(hook.ModulesOf(kAnswerKey), (ModuleNames{kNow, kRelro}));
  EXPECT_EQ(hook.m_mapNewProcs[kAnswerKey], AsProc(SecondReplacementAnswer));
  EXPECT_EQ(HookCallerLazyAnswer(), kReplacementAnswer);
  EXPECT_EQ(HookCallerNowAnswer(), kSecondReplacementAnswer);

  EXPECT_TRUE(hook.UnhookAPI(kTarget, "HookTargetAnswer"));
  EXPECT_EQ(HookCallerNowAnswer(), kHookTargetAnswer);
  EXPECT_EQ(HookCallerLazyAnswer(), kReplacementAnswer);  // its record was replaced
  // Put the lazy caller back by hand.
  ULONG_PTR lazy = 0;
  for (const auto& module : devedu::framework::LoadedModules()) {
    if (module.path.ends_with(std::string("/") + kLazy)) lazy = module.start;
  }
  ASSERT_TRUE(devedu::framework::RewriteImportSlots(
      lazy, {kTarget, "HookTargetAnswer", reinterpret_cast<const void*>(&ReplacementAnswer),
             reinterpret_cast<const void*>(OwnAnswer())}));
  ExpectEveryCallerUnhooked();
}

TEST(ApiHookTest, NothingIsPatchedOrRecordedWhenNoModuleCanBeHooked) {
  struct Case {
    const char* what;
    const char* dll;
    const char* function;
    HookFunction replacement;
  };
  const Case cases[] = {
      {"a function no module imports", kTarget, "HookTargetUnused", ReplacementAnswer},
      {"a function the library does not define", kTarget, "NoSuchFunction", ReplacementAnswer},
      {"an ordinal", kTarget, "12", ReplacementAnswer},
      {"a number read by atoi", kTarget, " 12th", ReplacementAnswer},
      {"the name \"0\", looked up as a name", kTarget, "0", ReplacementAnswer},
      {"a library that is not loaded", DEVEDU_HOOK_ABSENT_LIBRARY, "HookTargetAnswer",
       ReplacementAnswer},
      {"an unknown library", "libdevedu_no_such_library.so", "HookTargetAnswer", ReplacementAnswer},
      {"the library imported from, in another module's name", kLazy, "HookTargetAnswer",
       ReplacementAnswer},
      {"no library", nullptr, "HookTargetAnswer", ReplacementAnswer},
      {"no function", kTarget, nullptr, ReplacementAnswer},
      {"no replacement", kTarget, "HookTargetAnswer", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHook hook;
    EXPECT_EQ(
        hook.HookAPI(c.dll, c.function, c.replacement ? AsProc(c.replacement) : nullptr, nullptr),
        nullptr);
    EXPECT_TRUE(hook.m_mapHookedModules.empty());
    EXPECT_TRUE(hook.m_mapNewProcs.empty());
    EXPECT_FALSE(hook.UnhookAPI(c.dll, c.function));
  }
  ExpectEveryCallerUnhooked();
  EXPECT_FALSE(IsLoaded(DEVEDU_HOOK_ABSENT_LIBRARY));
}

TEST(ApiHookTest, UnhookingAKeyNeverHookedFailsHarmlessly) {
  RecordingHook hook;
  EXPECT_FALSE(hook.UnhookAPI(kTarget, "HookTargetAnswer"));
  EXPECT_FALSE(hook.UnhookAPI("libc.so.6", "getenv"));
  ASSERT_NE(hook.HookAPI(kTarget, "HookTargetAnswer", AsProc(ReplacementAnswer), kNow), nullptr);
  EXPECT_EQ(HookCallerNowAnswer(), kReplacementAnswer);
  EXPECT_TRUE(hook.UnhookAPI(kTarget, "HookTargetAnswer"));
  ExpectEveryCallerUnhooked();
}

// Two hook objects on two threads hook and unhook functions whose slots
// share a read-only page. Each rewrite opens the page for its store and
// closes it again; unserialised, one thread closes the page between the
// other's opening and store, and that hook fails.
TEST(ApiHookTest, HooksOnTwoThreadsNeverCloseEachOthersPage) {
  constexpr int kRounds = devedu::testing::RoundsForSanitizer(3000);
  auto hammer = [](const char* function, HookFunction replacement, int* failures) {
    for (int round = 0; round < kRounds; ++round) {
      CTQAPIHook hook;
      if (!hook.HookAPI(kTarget, function, AsProc(replacement), kRelro)) ++*failures;
      if (!hook.UnhookAPI(kTarget, function)) ++*failures;
    }
  };
  int answer_failures = 0;
  int other_failures = 0;
  std::thread answer(hammer, "HookTargetAnswer", ReplacementAnswer, &answer_failures);
  std::thread other(hammer, "HookTargetOther", ReplacementOther, &other_failures);
  answer.join();
  other.join();
  EXPECT_EQ(answer_failures, 0);
  EXPECT_EQ(other_failures, 0);
  EXPECT_EQ(HookCallerRelroAnswer(), kHookTargetAnswer);
  EXPECT_EQ(HookCallerRelroOther(), kHookTargetOther);
}

// The program's own call of a C library function, taken through a version
// need on libc.so.6.
using Getenv = char* (*)(const char*);
Getenv own_getenv = nullptr;
constexpr char kProbe[] = "DEVEDU_HOOK_PROBE";

char* ReplacementGetenv(const char* name) {
  static char answer[] = "replaced";
  return std::strcmp(name, kProbe) == 0 ? answer : own_getenv(name);
}

TEST(ApiHookTest, ProgramsOwnCallOfACLibraryFunctionIsRedirected) {
  RecordingHook hook;
  own_getenv = reinterpret_cast<Getenv>(hook.HookAPI(
      "libc.so.6", "getenv", reinterpret_cast<PROC>(&ReplacementGetenv), ProgramName().c_str()));
  ASSERT_NE(own_getenv, nullptr);
  EXPECT_EQ(hook.ModulesOf("libc.so.6;getenv"), ModuleNames{ProgramName()});
  EXPECT_STREQ(std::getenv(kProbe), "replaced");
  EXPECT_TRUE(hook.UnhookAPI("libc.so.6", "getenv"));
  EXPECT_EQ(std::getenv(kProbe), nullptr);
}

}  // namespace
