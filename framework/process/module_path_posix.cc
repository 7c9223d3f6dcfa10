/*
 * Reads the running executable's path from the /proc/self/exe link, setting the last error from
 * the system on failure and clearing it on success.
 */
#include <limits.h>
#include <unistd.h>

#include "framework/base/last_error.h"
#include "framework/process/module_path.h"

namespace devedu::framework {

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length < 0) {
    SetLastErrorFromSystem();
    return {};
  }
  SetLastError(0);
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace devedu::framework
