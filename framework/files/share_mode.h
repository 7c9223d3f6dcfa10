// File sharing modes of the kind the client's platform enforces on open: an
// open asks for read and/or write access and says which access it lets
// other opens have at the same time. Emulated with open-file-description
// read locks on bytes far past any real data, so the claims hold between
// processes and between two opens in one process. Advisory: only opens made
// through this module respect them. As on that platform, anyone who can
// open the file can deny others access to it; nobody can make an open
// wait.
#ifndef DEVEDU_FRAMEWORK_FILES_SHARE_MODE_H_
#define DEVEDU_FRAMEWORK_FILES_SHARE_MODE_H_

#include "framework/base/last_error.h"

namespace devedu::framework {

enum AccessFlags : unsigned { kAccessRead = 1, kAccessWrite = 2 };
enum ShareFlags : unsigned { kShareNone = 0, kShareRead = 1, kShareWrite = 2 };

// The error a conflicting open reports.
inline constexpr int kSharingViolation = kErrorSharingViolation;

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

#endif  // DEVEDU_FRAMEWORK_FILES_SHARE_MODE_H_
