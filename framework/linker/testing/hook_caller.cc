// One caller library; HOOK_CALLER names its binding mode (Lazy, Now, Relro).
#include "framework/linker/testing/hook_libraries.h"

#define HOOK_CALLER_NAME_(mode, name) HookCaller##mode##name
#define HOOK_CALLER_NAME(mode, name) HOOK_CALLER_NAME_(mode, name)

extern "C" {

int HOOK_CALLER_NAME(HOOK_CALLER, Answer)() { return HookTargetAnswer(); }
int HOOK_CALLER_NAME(HOOK_CALLER, Other)() { return HookTargetOther(); }
int HOOK_CALLER_NAME(HOOK_CALLER, ByOrdinal)() { return HookTargetByOrdinal(); }
HookFunction HOOK_CALLER_NAME(HOOK_CALLER, AnswerAddress)() { return &HookTargetAnswer; }

}  // extern "C"
