#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/last_error.h"
#include "framework/files/regular_file_posix.h"
#include "framework/files/share_mode_posix.h"
#include "framework/files/shared_file.h"

namespace devedu::framework {
namespace {

unsigned AccessOf(std::uint32_t desired_access) {
  if (desired_access & kGenericAll) return kAccessRead | kAccessWrite | kAccessExecute;
  return ((desired_access & kGenericRead) ? kAccessRead : 0u) |
         ((desired_access & kGenericWrite) ? kAccessWrite : 0u) |
         ((desired_access & kGenericExecute) ? kAccessExecute : 0u);
}

unsigned ShareOf(std::uint32_t share_mode) {
  return ((share_mode & kFileShareRead) ? kShareRead : 0u) |
         ((share_mode & kFileShareWrite) ? kShareWrite : 0u);
}

}  // namespace

std::unique_ptr<SharedFile> SharedFile::OpenExisting(const std::string& path,
                                                     std::uint32_t desired_access,
                                                     std::uint32_t share_mode) {
  const unsigned access = AccessOf(desired_access);
  // Read-only unless writing is asked for, so a read needs only read
  // permission and is no write to file watchers or leases. The share
  // claims are read locks, which need a readable descriptor: writing opens
  // for reading too.
  int fd = OpenRegularFile(path, (access & kAccessWrite) ? O_RDWR : O_RDONLY);
  if (fd < 0) return nullptr;
  std::unique_ptr<SharedFile> file(new SharedFile(fd, access));
  if (!ClaimShareMode(fd, access & (kAccessRead | kAccessWrite), ShareOf(share_mode))) {
    return nullptr;  // the last error is the claim's
  }
  SetLastError(0);
  return file;
}

SharedFile::~SharedFile() { close(fd_); }

bool SharedFile::GetSize(std::uint64_t* size) const {
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    SetLastErrorFromSystem();
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    SetLastError(EINVAL);
    return false;
  }
  *size = static_cast<std::uint64_t>(info.st_size);
  SetLastError(0);
  return true;
}

bool SharedFile::ReadAt(std::uint64_t offset, void* buffer, size_t length) const {
  return ReadFullyAt(fd_, offset, buffer, length);
}

}  // namespace devedu::framework
