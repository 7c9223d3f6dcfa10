#include "framework/files/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "framework/base/last_error.h"
#include "framework/base/shell_path.h"
#include "framework/files/temp_file.h"

namespace devedu::framework {
namespace {

// As many links as the system itself follows before it reports ELOOP.
constexpr int kMostLinks = 40;

// The target of the symbolic link `link`; false (last error set) when it
// cannot be read.
bool ReadLink(const std::string& link, std::string* target) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      SetLastErrorFromSystem();
      return false;
    }
    if (static_cast<size_t>(length) < buffer.size()) {
      target->assign(buffer.data(), static_cast<size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Follows the symbolic links at the last component of `path` to the name
// of what they lead to, which may not exist yet; a relative link is read
// from the link's own folder. Sets `info` to that name's status, or
// `exists` to false when nothing has that name. False, with the last error
// set, when the chain cannot be read or does not end.
bool ResolveLinks(std::string path, std::string* resolved, struct stat* info, bool* exists) {
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    if (lstat(path.c_str(), info) != 0) {
      if (errno != ENOENT) {
        SetLastErrorFromSystem();
        return false;
      }
      *resolved = path;
      *exists = false;
      return true;
    }
    if (!S_ISLNK(info->st_mode)) {
      *resolved = path;
      *exists = true;
      return true;
    }
    std::string target;
    if (!ReadLink(path, &target)) return false;
    std::string folder = PathRemoveFileSpec(path);
    if (target.empty() || target.front() == '/' || folder.empty()) {
      path = target;
    } else {
      path = folder.back() == '/' ? folder + target : folder + "/" + target;
    }
  }
  SetLastError(ELOOP);
  return false;
}

}  // namespace

std::unique_ptr<FileReplacement> FileReplacement::Begin(const std::string& path,
                                                        const std::string& prefix,
                                                        unsigned new_file_permissions) {
  if (path.empty()) {
    SetLastError(ENOENT);
    return nullptr;
  }
  std::unique_ptr<FileReplacement> replacement(new FileReplacement);
  struct stat info {};
  bool exists = false;
  if (!ResolveLinks(path, &replacement->target_, &info, &exists)) return nullptr;
  if (exists && S_ISDIR(info.st_mode)) {
    SetLastError(EISDIR);
    return nullptr;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    replacement->in_place_ = true;
    replacement->temp_name_ = replacement->target_;
    replacement->file_ = OutputFile::Create(replacement->target_, CreateMode::kTruncate);
    return replacement->file_ ? std::move(replacement) : nullptr;
  }
  // The temporary file starts private when it is to take an existing
  // file's bits, and is given them before any byte is written.
  replacement->file_ =
      CreateTempFile(PathRemoveFileSpec(replacement->target_), prefix, &replacement->temp_name_,
                     exists ? 0600 : new_file_permissions);
  if (!replacement->file_) return nullptr;
  if (exists) {
    replacement->links_ = static_cast<unsigned>(info.st_nlink);
    replacement->target_writable_ =
        faccessat(AT_FDCWD, replacement->target_.c_str(), W_OK, AT_EACCESS) == 0;
    if (!replacement->file_->SetAttributes(info.st_mode & 07777, info.st_uid, info.st_gid)) {
      return nullptr;
    }
  }
  SetLastError(0);
  return replacement;
}

}  // namespace devedu::framework
