// The one way the POSIX file services open a file they expect to be a
// regular file (a document, a container, a log, a file read whole): the
// open never waits and what was opened is checked before it is used.
#ifndef DEVEDU_FRAMEWORK_FILES_REGULAR_FILE_POSIX_H_
#define DEVEDU_FRAMEWORK_FILES_REGULAR_FILE_POSIX_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace devedu::framework {

// Opens `path` with `flags` (O_RDONLY or O_RDWR, and O_CREAT, O_APPEND or
// O_NOFOLLOW as the caller needs; a new file gets `permissions` less the
// umask) and returns the descriptor, with `info` (when given) filled from
// it. The open does not block: a FIFO without a writer, a device or a file
// under a lease cannot make it wait. Only a regular file is kept: a folder
// fails with EISDIR, a FIFO, socket or device with EINVAL, a link refused
// by O_NOFOLLOW with ELOOP. -1, with the last error set, on failure.
// Consults FaultPoint::kOpen.
int OpenRegularFile(const std::string& path, int flags, struct stat* info = nullptr,
                    mode_t permissions = 0);

// Reads exactly `length` bytes from `offset` of the file `fd` with pread,
// so a file another process shortens meanwhile is a failed read (EIO when
// the file ends first), never a fault. False with the last error set.
// Consults FaultPoint::kRead.
bool ReadFullyAt(int fd, std::uint64_t offset, void* buffer, size_t length);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_REGULAR_FILE_POSIX_H_
