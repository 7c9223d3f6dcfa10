// The library whose functions the hook tests redirect.
#include "framework/linker/testing/hook_libraries.h"

extern "C" {

int HookTargetAnswer() { return kHookTargetAnswer; }
int HookTargetOther() { return kHookTargetOther; }
int HookTargetUnused() { return 0; }
int HookTargetByOrdinal() { return kHookTargetByOrdinal; }

}  // extern "C"
