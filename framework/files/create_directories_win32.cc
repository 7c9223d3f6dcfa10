#include <algorithm>
#include "framework/base/last_error.h"

#include "framework/files/create_directories.h"
#include "framework/files/regular_file_win32.h"

namespace devedu::framework {
namespace {

bool IsSeparator(char ch) { return ch == '/' || ch == '\\'; }

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where the folders to make begin: after a drive ("C:\"), a share's root
// ("\\server\share\") or the root of the current drive ("\").
size_t FirstFolderStart(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t server_end = path.find_first_of("/\\", 2);
    if (server_end == std::string::npos) return path.size();
    size_t share_end = path.find_first_of("/\\", server_end + 1);
    return share_end == std::string::npos ? path.size() : share_end + 1;
  }
  return IsSeparator(path[0]) ? 1 : 0;
}

// Makes one folder whose parent exists; one already there, or made by
// another thread meanwhile, counts as made. A file at the target is
// ERROR_ALREADY_EXISTS; a file above it ERROR_PATH_NOT_FOUND, as the
// system reports for a path through a file.
int MakeOne(const std::string& path, bool is_target) {
  const std::wstring wide = WidePath(path);
  if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
  const int error = static_cast<int>(::GetLastError());
  if (error != ERROR_ALREADY_EXISTS) return error;
  if (IsDirectory(wide)) return 0;
  return is_target ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND;
}

}  // namespace

int CreateDirectories(const std::string& path) {
  size_t target_end = path.size();
  while (target_end > 0 && IsSeparator(path[target_end - 1])) --target_end;
  int result = path.empty() ? ERROR_PATH_NOT_FOUND : 0;
  const size_t start = path.empty() ? 0 : FirstFolderStart(path);
  for (size_t end = start; result == 0 && end < target_end; ++end) {
    end = std::min(path.find_first_of("/\\", end), target_end);
    if (end > start && !IsSeparator(path[end - 1])) {
      result = MakeOne(path.substr(0, end), end == target_end);
    }
  }
  SetLastError(result);
  return result;
}

}  // namespace devedu::framework
