/*
 * Answers system and file queries on POSIX; each file call sets the last error to 0 on success and
 * to errno on failure.
 */
#include "framework/system_info.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>

#include "framework/last_error.h"

namespace devedu::framework {

bool Is32BitProcessOn64BitSystem() {
  if (sizeof(void*) != 4) return false;
  utsname name{};
  if (uname(&name) != 0) return false;
  // A 32-bit process counts as running on a 64-bit system when the kernel's machine name contains
  // "64"; a failed uname gives false.
  return std::strstr(name.machine, "64") != nullptr;
}

PathKind KindOfPath(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    SetLastErrorFromErrno();
    return PathKind::kMissing;
  }
  SetLastError(0);
  return S_ISDIR(info.st_mode) ? PathKind::kDirectory : PathKind::kFile;
}

bool RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
