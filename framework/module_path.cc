/*
 * Reads the executable's path from /proc/self/exe and cuts a path down to its folder.
 */
#include "framework/module_path.h"

#include <limits.h>
#include <unistd.h>

#include "framework/last_error.h"

namespace devedu::framework {

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the returned length sizes the string.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length < 0) {
    SetLastErrorFromErrno();
    return {};
  }
  SetLastError(0);
  return std::string(buffer, static_cast<size_t>(length));
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // A path with no slash gives empty, and so does "/bin", since rfind returns 0.
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace devedu::framework
