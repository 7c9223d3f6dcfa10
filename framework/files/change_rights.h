// Who may change an open file: a program is started from a file only when
// nobody else can swap its bytes between the check of what it holds and
// the start.
#ifndef DEVEDU_FRAMEWORK_FILES_CHANGE_RIGHTS_H_
#define DEVEDU_FRAMEWORK_FILES_CHANGE_RIGHTS_H_

#include "framework/files/binary_file.h"

namespace devedu::framework {

// True when only this process's user, or the system's administrator, may
// write the open file's bytes or its access rights. On POSIX systems: the
// file belongs to the effective user or the superuser and neither its group
// nor others may write it. On Windows: its owner is this user, the local
// system or the administrators' group, and its access list lets nobody
// else write it (an entry of a kind not known here counts as letting
// others; a missing list lets everyone). False when the rights cannot be
// read.
bool OnlyThisUserMayChange(const InputFile& file);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_CHANGE_RIGHTS_H_
