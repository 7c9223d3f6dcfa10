#include "framework/files/regular_file_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"

namespace devedu::framework {
namespace {

int Refuse(int fd, int error) {
  if (fd >= 0) close(fd);
  SetLastError(error);
  return -1;
}

bool Fail(int error) {
  SetLastError(error);
  return false;
}

// The error that keeps a file of this kind out.
int ErrorForKind(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : EINVAL;
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, struct stat* info, mode_t permissions) {
  if (int fault = InjectedFault(FaultPoint::kOpen)) return Refuse(-1, fault);
  // O_NONBLOCK keeps the open of a FIFO from waiting for its other end and
  // an open for writing from waiting for a lease to be broken; it is
  // cleared once the descriptor is known to be a regular file.
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, permissions);
  if (fd < 0) return Refuse(-1, errno);
  struct stat own {};
  if (!info) info = &own;
  if (fstat(fd, info) != 0) return Refuse(fd, errno);
  if (int error = ErrorForKind(info->st_mode)) return Refuse(fd, error);
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return Refuse(fd, errno);
  SetLastError(0);
  return fd;
}

bool ReadFullyAt(int fd, std::uint64_t offset, void* buffer, size_t length) {
  if (int fault = InjectedFault(FaultPoint::kRead)) return Fail(fault);
  auto* into = static_cast<char*>(buffer);
  while (length > 0) {
    ssize_t got = pread(fd, into, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return Fail(got < 0 ? errno : EIO);
    into += got;
    offset += static_cast<std::uint64_t>(got);
    length -= static_cast<size_t>(got);
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
