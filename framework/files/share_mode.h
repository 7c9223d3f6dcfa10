// File sharing modes of the kind the client's platform enforces on open: an
// open asks for read and/or write access and says which access it lets
// other opens have at the same time. On Windows they are the system's own
// share modes; on POSIX systems share_mode_posix.h emulates them. As on
// that platform, anyone who can open the file can deny others access to it;
// nobody can make an open wait.
#ifndef DEVEDU_FRAMEWORK_FILES_SHARE_MODE_H_
#define DEVEDU_FRAMEWORK_FILES_SHARE_MODE_H_

#include "framework/base/last_error.h"

namespace devedu::framework {

enum AccessFlags : unsigned { kAccessRead = 1, kAccessWrite = 2 };
enum ShareFlags : unsigned { kShareNone = 0, kShareRead = 1, kShareWrite = 2 };

// The error a conflicting open reports.
inline constexpr int kSharingViolation = kErrorSharingViolation;

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_SHARE_MODE_H_
