// The share modes of share_mode.h on POSIX systems, emulated with
// open-file-description read locks on bytes far past any real data, so the
// claims hold between processes and between two opens in one process.
// Advisory: only opens made through this module respect them.
#ifndef DEVEDU_FRAMEWORK_FILES_SHARE_MODE_POSIX_H_
#define DEVEDU_FRAMEWORK_FILES_SHARE_MODE_POSIX_H_

#include "framework/files/share_mode.h"

namespace devedu::framework {

// Claims `access` and `share` for the open description behind `fd`. Fails,
// with the last error set to kSharingViolation, when an existing open
// denies the access asked for or already has access this open denies; it
// never waits for another open or process to let go (a refusal comes within
// a fraction of a millisecond). Two conflicting claims made at the same
// moment are never both granted, and rarely both refused. The claim
// ends when the description is closed. The claims are read locks, so `fd`
// must be open for reading (read-only is enough).
bool ClaimShareMode(int fd, unsigned access, unsigned share);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_SHARE_MODE_POSIX_H_
