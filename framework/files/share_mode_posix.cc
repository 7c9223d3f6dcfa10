#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "framework/base/last_error.h"
#include "framework/files/share_mode_posix.h"

namespace devedu::framework {
namespace {

// One lock byte per fact, far beyond any file's data. Every claim is a
// read lock, which a descriptor open for reading may take and which never
// excludes another read lock: no open ever has to wait for another to let
// go, and someone who can only read the file cannot hold an exclusive lock
// that would stop this library's opens.
constexpr off_t kBase = off_t{1} << 62;
constexpr off_t kHasRead = kBase + 1;      // some open reads
constexpr off_t kHasWrite = kBase + 2;     // some open writes
constexpr off_t kDeniesRead = kBase + 3;   // some open denies reading
constexpr off_t kDeniesWrite = kBase + 4;  // some open denies writing

// How often a claim that met a conflict is tried again at once.
constexpr int kClaimRounds = 4;
// The longest pause after the first round; it doubles each round.
constexpr unsigned kStepAsideMicroseconds = 20;

bool SetLock(int fd, short type, off_t byte) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;  // never F_OFD_SETLKW: no waiting
}

// True when another open description holds a lock on `byte`. A write lock
// is only asked about, never taken, so this works on a read-only descriptor.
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

// The bytes that stand for `access` and `share`.
struct Claims {
  off_t bytes[4];
  int count = 0;
};

Claims ClaimsOf(unsigned access, unsigned share) {
  Claims claims{};
  auto add = [&claims](bool wanted, off_t byte) {
    if (wanted) claims.bytes[claims.count++] = byte;
  };
  add(access & kAccessRead, kHasRead);
  add(access & kAccessWrite, kHasWrite);
  add(!(share & kShareRead), kDeniesRead);
  add(!(share & kShareWrite), kDeniesWrite);
  return claims;
}

// Takes every claim and returns 0, or the error of the one that could not
// be taken (another description holds a write lock on its byte) with none
// of them kept.
int TakeClaims(int fd, const Claims& claims) {
  for (int i = 0; i < claims.count; ++i) {
    if (!SetLock(fd, F_RDLCK, claims.bytes[i])) {
      const int error = errno;
      for (int j = 0; j < i; ++j) SetLock(fd, F_UNLCK, claims.bytes[j]);
      return error;
    }
  }
  return 0;
}

void DropClaims(int fd, const Claims& claims) {
  for (int i = 0; i < claims.count; ++i) SetLock(fd, F_UNLCK, claims.bytes[i]);
}

// Gives a racing claimant a chance to finish its round: a pause of a random
// few microseconds, longer each round, so two claimants that keep meeting
// fall out of step. Bounded, and independent of what others hold.
void StepAside(int round) {
  thread_local std::minstd_rand random(static_cast<unsigned>(getpid()) ^
                                       static_cast<unsigned>(gettid()));
  const long microseconds = static_cast<long>(random() % (kStepAsideMicroseconds << round));
  struct timespec pause {};
  pause.tv_nsec = microseconds * 1000;
  nanosleep(&pause, nullptr);
}

}  // namespace

// Claim first, then look for conflicts, and give the claims back when there
// is one. Of two conflicting opens, the one that looks last sees the other's
// claims, so both can never be let in. When they race, each may see the
// other's passing claims and give up; a few more rounds after short random
// pauses let one of them through in nearly every such race. A conflict with
// a granted claim fails every round, well under a millisecond in all. When
// racing claimants still both give up, each caller sees a sharing violation
// it can retry.
bool ClaimShareMode(int fd, unsigned access, unsigned share) {
  const Claims claims = ClaimsOf(access, share);
  for (int round = 0; round < kClaimRounds; ++round) {
    if (const int error = TakeClaims(fd, claims)) {
      SetLastError(error == EAGAIN || error == EACCES ? kSharingViolation : error);
      return false;
    }
    if (!Conflicts(fd, access, share)) {
      SetLastError(0);
      return true;
    }
    DropClaims(fd, claims);
    if (round + 1 < kClaimRounds) StepAside(round);
  }
  SetLastError(kSharingViolation);
  return false;
}

}  // namespace devedu::framework
