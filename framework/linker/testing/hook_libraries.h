// The functions of the hook tests' shared libraries. The target library
// defines the HookTarget functions; each caller library calls them through
// its import slots, linked for one binding mode: HookCallerLazy (bound on
// first call), HookCallerNow (bound at load, slots writable) and
// HookCallerRelro (bound at load, slots read-only).
#ifndef DEVEDU_FRAMEWORK_LINKER_TESTING_HOOK_LIBRARIES_H_
#define DEVEDU_FRAMEWORK_LINKER_TESTING_HOOK_LIBRARIES_H_

#define HOOK_TEST_API __attribute__((visibility("default")))

extern "C" {

using HookFunction = int (*)();

constexpr int kHookTargetAnswer = 42;
constexpr int kHookTargetOther = 7;

HOOK_TEST_API int HookTargetAnswer();
HOOK_TEST_API int HookTargetOther();
// Imported by no module.
HOOK_TEST_API int HookTargetUnused();

// <Mode>Answer and <Mode>Other call the target's functions through the PLT;
// <Mode>AnswerAddress reads HookTargetAnswer's address from the data slot.
#define HOOK_CALLER_DECLARATIONS(mode)          \
  HOOK_TEST_API int HookCaller##mode##Answer(); \
  HOOK_TEST_API int HookCaller##mode##Other();  \
  HOOK_TEST_API HookFunction HookCaller##mode##AnswerAddress();

HOOK_CALLER_DECLARATIONS(Lazy)
HOOK_CALLER_DECLARATIONS(Now)
HOOK_CALLER_DECLARATIONS(Relro)

}  // extern "C"

#endif  // DEVEDU_FRAMEWORK_LINKER_TESTING_HOOK_LIBRARIES_H_
