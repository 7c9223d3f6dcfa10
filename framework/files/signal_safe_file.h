// Writing a report file from a process that may be dying: no allocation, no
// lock, only calls that are safe in a signal handler. The file is replaced
// only when it is the process's own plain file, so a link, FIFO or device
// planted at its name neither redirects the write nor blocks it.
#ifndef DEVEDU_FRAMEWORK_FILES_SIGNAL_SAFE_FILE_H_
#define DEVEDU_FRAMEWORK_FILES_SIGNAL_SAFE_FILE_H_

#include <cstddef>

namespace devedu::framework {

// The current folder's full name, zero-terminated, in `buffer`; false when
// it does not fit or cannot be had.
bool CurrentFolderName(char* buffer, size_t capacity);

// Replaces the file `path` with the `size` bytes at `bytes` through a
// temporary file beside `path` (never beside a link's target), written,
// synced and renamed over it. Nothing is written, and the result is false,
// when something other than a regular file owned by the process's
// effective user sits at `path` (a symbolic link, FIFO, device, folder, or
// another user's file), or when any step fails; a new file gets mode 0640
// less the umask. Async-signal-safe; `path` is at most 4095 bytes.
bool ReplaceOwnRegularFile(const char* path, const char* bytes, size_t size);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_SIGNAL_SAFE_FILE_H_
