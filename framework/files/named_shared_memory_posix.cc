#include "framework/files/named_shared_memory_posix.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "framework/base/last_error.h"

namespace devedu::framework {
namespace {

// Opens start again when the object they found went away meanwhile; a
// handful of rounds covers any number of processes racing on one name.
constexpr int kAttempts = 32;
// A creator sizing its object or a holder removing the name keeps the
// exclusive lock for a few system calls; an opener waits at most this long.
constexpr int kLockWaits = 2000;
constexpr long kLockWaitNanoseconds = 1000000;

// Without O_NONBLOCK, an open for reading of a FIFO planted under the name
// would wait for a writer.
int OpenObject(const std::string& object, int flags) {
  return shm_open(object.c_str(), flags | O_NONBLOCK, 0600);
}

// Takes (F_RDLCK, F_WRLCK), converts or drops (F_UNLCK) the descriptor's
// lock on the whole object without waiting. False when another holder's
// lock is in the way (errno EAGAIN) or the system refuses.
bool Lock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The shared lock, waiting while a creator or a remover has the exclusive one.
bool WaitForSharedLock(int fd) {
  const timespec pause{0, kLockWaitNanoseconds};
  for (int wait = 0; wait < kLockWaits; ++wait) {
    if (Lock(fd, F_RDLCK)) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    nanosleep(&pause, nullptr);
  }
  errno = EAGAIN;
  return false;
}

// Whether the name still refers to the object open on `fd`.
bool IsNamed(const std::string& object, int fd) {
  struct stat held {};
  if (fstat(fd, &held) != 0 || held.st_nlink == 0) return false;
  const int named = OpenObject(object, O_RDONLY);
  if (named < 0) return false;
  struct stat found {};
  const bool same =
      fstat(named, &found) == 0 && found.st_dev == held.st_dev && found.st_ino == held.st_ino;
  close(named);
  return same;
}

// Anyone else who may open the object could read what the host shares, and
// could shrink it under the host's views, which then fault on access.
bool IsTrusted(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

enum class Outcome { kHeld, kAgain, kFailed };

Outcome Fail(int fd) {
  SetLastErrorFromSystem();
  close(fd);
  return Outcome::kFailed;
}

Outcome Again(int fd) {
  close(fd);
  return Outcome::kAgain;
}

// Takes the shared hold on an object that existed (or that an opener locked
// before its creator could). Held objects are attached as they are; one
// nobody holds is removed, and the open starts again.
Outcome HoldExisting(int fd, const std::string& object) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return Fail(fd);
  if (!IsTrusted(info)) {
    errno = EACCES;
    return Fail(fd);
  }
  if (Lock(fd, F_WRLCK)) {
    if (IsNamed(object, fd)) shm_unlink(object.c_str());
    return Again(fd);
  }
  if (errno != EAGAIN && errno != EACCES) return Fail(fd);
  if (!WaitForSharedLock(fd)) return Fail(fd);
  return IsNamed(object, fd) ? Outcome::kHeld : Again(fd);
}

// Sizes a new object under the exclusive lock, then keeps a shared hold.
Outcome HoldCreated(int fd, const std::string& object, std::uint64_t size, bool* created) {
  if (!Lock(fd, F_WRLCK)) {
    if (errno != EAGAIN && errno != EACCES) return Fail(fd);
    return HoldExisting(fd, object);  // an opener came first
  }
  // An opener that locked it first took it for abandoned and removed it.
  if (!IsNamed(object, fd)) return Again(fd);
  // The umask may have taken the owner's own access away.
  if (fchmod(fd, 0600) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0 || !Lock(fd, F_RDLCK)) {
    const int error = errno;
    shm_unlink(object.c_str());
    errno = error;
    return Fail(fd);
  }
  *created = true;
  return Outcome::kHeld;
}

}  // namespace

int HoldNamedSharedMemory(const std::string& object, std::uint64_t size, bool* created) {
  *created = false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    Outcome outcome = Outcome::kAgain;
    int fd = -1;
    if (size > 0) {
      fd = OpenObject(object, O_RDWR | O_CREAT | O_EXCL);
      if (fd >= 0) {
        outcome = HoldCreated(fd, object, size, created);
      } else if (errno != EEXIST) {
        SetLastErrorFromSystem();
        return -1;
      }
    }
    if (fd < 0) {
      fd = OpenObject(object, O_RDWR);
      if (fd >= 0) {
        outcome = HoldExisting(fd, object);
      } else if (errno != ENOENT) {
        SetLastErrorFromSystem();
        return -1;
      } else if (size == 0) {
        SetLastError(EINVAL);  // nothing to open and nothing to create
        return -1;
      }
    }
    if (outcome == Outcome::kHeld) return fd;
    if (outcome == Outcome::kFailed) return -1;
  }
  SetLastError(EAGAIN);
  return -1;
}

void ReleaseNamedSharedMemory(int fd, const std::string& object) {
  // Dropping the shared lock before asking for the exclusive one means that
  // of holders letting go at once, at least one finds the object free.
  Lock(fd, F_UNLCK);
  if (Lock(fd, F_WRLCK) && IsNamed(object, fd)) shm_unlink(object.c_str());
}

}  // namespace devedu::framework
