#include "devedu/types.h"
#include "framework/process/system_info.h"

namespace devedu::framework {

bool Is32BitProcessOn64BitSystem() {
  BOOL wow64 = FALSE;
  return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

// Windows has no numeric owner of a file; the file services report 0 as
// every file's owner, and so the process acts as that owner.
unsigned EffectiveUserId() { return 0; }

}  // namespace devedu::framework
