/*
 * Windows version of FileReplacement::Begin. It refuses empty paths and folders, then makes a
 * temporary file in the target's folder through CreateTempFile. For a file that exists, it records
 * the file's link count and whether it is read-only, and copies that attribute to the temporary
 * file.
 */
#include "framework/base/last_error.h"
#include "framework/files/file_replacement.h"
#include "framework/files/regular_file_win32.h"
#include "framework/files/temp_file.h"

namespace devedu::framework {
namespace {

// Returns the path up to its last "/" or "\\": "a\\b\\f" gives "a\\b", "f" gives "".
std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return "";
  // A separator at index 0 is kept, so "\\f" gives "\\" and not an empty folder.
  return path.substr(0, separator == 0 ? 1 : separator);
}

}  // namespace

// The file at `path` itself is replaced: the rename takes its name. A file
// that exists lends the temporary file its read-only attribute; its access
// control comes from the folder, as for any file made there.
std::unique_ptr<FileReplacement> FileReplacement::Begin(const std::string& path,
                                                        const std::string& prefix,
                                                        unsigned new_file_permissions) {
  // An empty path fails with path-not-found before any object is made.
  if (path.empty()) {
    SetLastError(kErrorPathNotFound);
    return nullptr;
  }
  std::unique_ptr<FileReplacement> replacement(new FileReplacement);
  replacement->target_ = path;
  WIN32_FILE_ATTRIBUTE_DATA existing{};
  const bool exists =
      GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &existing) != 0;
  if (exists && (existing.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(kErrorIsDirectory);
    return nullptr;
  }
  // An existing target's temporary file starts at 0600 and gets its attributes below. A new
  // target's file starts with new_file_permissions.
  replacement->file_ = CreateTempFile(FolderOf(path), prefix, &replacement->temp_name_,
                                      exists ? 0600 : new_file_permissions);
  if (!replacement->file_) return nullptr;
  if (exists) {
    BY_HANDLE_FILE_INFORMATION info{};
    HANDLE target = OpenRegularFile(path, FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    OPEN_EXISTING, &info);
    // If the target cannot be opened for its attributes, one link is assumed.
    replacement->links_ = target == INVALID_HANDLE_VALUE ? 1 : info.nNumberOfLinks;
    if (target != INVALID_HANDLE_VALUE) CloseHandle(target);
    const bool read_only = existing.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
    replacement->target_writable_ = !read_only;
    // The read-only attribute is copied as 0444, or 0666 when the file is writable. A failure
    // drops the half-made replacement.
    if (!replacement->file_->SetAttributes(read_only ? 0444 : 0666, 0, 0)) return nullptr;
  }
  // A successful Begin leaves the last error at 0.
  SetLastError(0);
  return replacement;
}

}  // namespace devedu::framework
