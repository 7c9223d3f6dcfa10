// The functions of the hook tests' shared libraries. The target library
// defines the HookTarget functions; each caller library calls them through
// its import slots, linked for one binding mode: HookCallerLazy (bound on
// first call), HookCallerNow (bound at load, slots writable) and
// HookCallerRelro (bound at load, slots read-only). On Windows only
// HookCallerNow is built.
#ifndef DEVEDU_FRAMEWORK_LINKER_TESTING_HOOK_LIBRARIES_H_
#define DEVEDU_FRAMEWORK_LINKER_TESTING_HOOK_LIBRARIES_H_

#if !defined(_WIN32)
#define HOOK_TEST_API __attribute__((visibility("default")))
#define HOOK_TARGET_API HOOK_TEST_API
#elif defined(HOOK_TARGET_BUILDING)
// hook_target.def lists the exports; a caller library exports all it defines.
#define HOOK_TEST_API
#define HOOK_TARGET_API
#else
// Imported: the address of a target function is read from the import slot.
#define HOOK_TEST_API
#define HOOK_TARGET_API __declspec(dllimport)
#endif

extern "C" {

using HookFunction = int (*)();

constexpr int kHookTargetAnswer = 42;
constexpr int kHookTargetOther = 7;
constexpr int kHookTargetByOrdinal = 5;

// The ordinal the Windows target exports HookTargetByOrdinal under, with no
// name (hook_target.def).
constexpr unsigned kHookTargetOrdinal = 16;

HOOK_TARGET_API int HookTargetAnswer();
HOOK_TARGET_API int HookTargetOther();
// Imported by no module.
HOOK_TARGET_API int HookTargetUnused();
HOOK_TARGET_API int HookTargetByOrdinal();

// <Mode>Answer, <Mode>Other and <Mode>ByOrdinal call the target's functions
// through the PLT; <Mode>AnswerAddress reads HookTargetAnswer's address from
// the data slot.
#define HOOK_CALLER_DECLARATIONS(mode)             \
  HOOK_TEST_API int HookCaller##mode##Answer();    \
  HOOK_TEST_API int HookCaller##mode##Other();     \
  HOOK_TEST_API int HookCaller##mode##ByOrdinal(); \
  HOOK_TEST_API HookFunction HookCaller##mode##AnswerAddress();

HOOK_CALLER_DECLARATIONS(Lazy)
HOOK_CALLER_DECLARATIONS(Now)
HOOK_CALLER_DECLARATIONS(Relro)

}  // extern "C"

#endif  // DEVEDU_FRAMEWORK_LINKER_TESTING_HOOK_LIBRARIES_H_
