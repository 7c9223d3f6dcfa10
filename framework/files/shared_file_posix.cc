#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/share_mode.h"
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

// Errors of an open for writing that an open for reading may not have.
bool OnlyWritingRefused(int error) {
  return error == EACCES || error == EROFS || error == ETXTBSY || error == EPERM;
}

// O_NONBLOCK keeps the open of a FIFO from waiting for its other end.
int OpenDescriptor(const std::string& path, int mode) {
  return open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

}  // namespace

std::unique_ptr<SharedFile> SharedFile::OpenExisting(const std::string& path,
                                                     std::uint32_t desired_access,
                                                     std::uint32_t share_mode) {
  if (int fault = InjectedFault(FaultPoint::kOpen)) {
    SetLastError(fault);
    return nullptr;
  }
  const unsigned access = AccessOf(desired_access);
  int fd = OpenDescriptor(path, O_RDWR);
  bool claims = true;
  if (fd < 0 && !(access & kAccessWrite) && OnlyWritingRefused(errno)) {
    fd = OpenDescriptor(path, O_RDONLY);
    claims = false;
  }
  if (fd < 0) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  std::unique_ptr<SharedFile> file(new SharedFile(fd, access));
  if (claims && !ClaimShareMode(fd, access & (kAccessRead | kAccessWrite), ShareOf(share_mode))) {
    return nullptr;  // the last error is the claim's
  }
  SetLastError(0);
  return file;
}

SharedFile::~SharedFile() { close(fd_); }

bool SharedFile::GetSize(std::uint64_t* size) const {
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    SetLastErrorFromErrno();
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

}  // namespace devedu::framework
