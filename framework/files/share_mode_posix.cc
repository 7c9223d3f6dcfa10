#include "framework/files/share_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/last_error.h"

namespace devedu::framework {
namespace {

// One lock byte per fact, far beyond any file's data.
constexpr off_t kBase = off_t{1} << 62;
constexpr off_t kAdmission = kBase;        // serialises check-and-claim
constexpr off_t kHasRead = kBase + 1;      // some open reads
constexpr off_t kHasWrite = kBase + 2;     // some open writes
constexpr off_t kDeniesRead = kBase + 3;   // some open denies reading
constexpr off_t kDeniesWrite = kBase + 4;  // some open denies writing

bool Lock(int fd, short type, off_t byte, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  int rc;
  do {
    rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}

// True when another open description holds a claim on `byte`.
bool Claimed(int fd, off_t byte) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = byte;
  probe.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return true;  // cannot tell: refuse
  return probe.l_type != F_UNLCK;
}

bool Conflicts(int fd, unsigned access, unsigned share) {
  return ((access & kAccessRead) && Claimed(fd, kDeniesRead)) ||
         ((access & kAccessWrite) && Claimed(fd, kDeniesWrite)) ||
         (!(share & kShareRead) && Claimed(fd, kHasRead)) ||
         (!(share & kShareWrite) && Claimed(fd, kHasWrite));
}

bool TakeClaims(int fd, unsigned access, unsigned share) {
  return (!(access & kAccessRead) || Lock(fd, F_RDLCK, kHasRead, false)) &&
         (!(access & kAccessWrite) || Lock(fd, F_RDLCK, kHasWrite, false)) &&
         ((share & kShareRead) || Lock(fd, F_RDLCK, kDeniesRead, false)) &&
         ((share & kShareWrite) || Lock(fd, F_RDLCK, kDeniesWrite, false));
}

}  // namespace

bool ClaimShareMode(int fd, unsigned access, unsigned share) {
  if (!Lock(fd, F_WRLCK, kAdmission, true)) {
    SetLastErrorFromErrno();
    return false;
  }
  bool ok = !Conflicts(fd, access, share) && TakeClaims(fd, access, share);
  Lock(fd, F_UNLCK, kAdmission, false);
  SetLastError(ok ? 0 : kSharingViolation);
  return ok;
}

}  // namespace devedu::framework
