/*
 * Answers the system facts on POSIX: bitness comes from the pointer size and the kernel's machine
 * name, the user id from geteuid.
 */
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>

#include "framework/process/system_info.h"

namespace devedu::framework {

bool Is32BitProcessOn64BitSystem() {
  if (sizeof(void*) != 4) return false;
  utsname name{};
  if (uname(&name) != 0) return false;
  return std::strstr(name.machine, "64") != nullptr;
}

unsigned EffectiveUserId() { return geteuid(); }

}  // namespace devedu::framework
