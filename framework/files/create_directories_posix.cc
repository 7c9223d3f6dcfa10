#include "framework/files/create_directories.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "framework/base/last_error.h"

namespace devedu::framework {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes one folder whose parent exists; a folder that is already there, or
// that another thread made meanwhile, counts as made. A file in the way of
// a folder above the target is reported as ENOTDIR, as a path lookup would.
int MakeOne(const std::string& path, bool is_target) {
  if (mkdir(path.c_str(), 0777) == 0) return 0;
  int error = errno;
  if (error != EEXIST) return error;
  if (IsDirectory(path)) return 0;
  return is_target ? EEXIST : ENOTDIR;
}

}  // namespace

int CreateDirectories(const std::string& path) {
  // Trailing slashes name the same folder; a path of slashes only is the root.
  const size_t target_end = path.find_last_not_of('/') + 1;
  int result = path.empty() ? ENOENT : 0;
  // Each '/' after the first character ends one folder on the way.
  for (size_t end = path.find('/', 1); result == 0 && target_end > 0;
       end = path.find('/', end + 1)) {
    size_t length = std::min(end, target_end);
    if (path[length - 1] != '/') result = MakeOne(path.substr(0, length), length == target_end);
    if (length == target_end) break;
  }
  SetLastError(result);
  return result;
}

}  // namespace devedu::framework
