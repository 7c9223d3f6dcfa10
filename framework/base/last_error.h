// The calling thread's last system error, set by every framework service (0
// on success), and its text. Codes are the platform's own: errno values on
// POSIX systems, the system's error codes (GetLastError) on Windows. The
// framework's names below stand for the same condition on both.
#ifndef DEVEDU_FRAMEWORK_BASE_LAST_ERROR_H_
#define DEVEDU_FRAMEWORK_BASE_LAST_ERROR_H_

#include <string>

#if !defined(_WIN32)
#include <cerrno>
#endif

namespace devedu::framework {

int GetLastError();
void SetLastError(int code);

// Records the system's own report of the last failure (errno; on Windows
// the system's last error, which is already the last error) and returns it.
int SetLastErrorFromSystem();

// The system's sentence for `code` (strerror; FormatMessage on Windows),
// empty when it has none.
std::string SystemErrorText(int code);

#if defined(_WIN32)
inline constexpr int kErrorFileNotFound = 2;             // ERROR_FILE_NOT_FOUND
inline constexpr int kErrorPathNotFound = 3;             // ERROR_PATH_NOT_FOUND
inline constexpr int kErrorAccessDenied = 5;             // ERROR_ACCESS_DENIED
inline constexpr int kErrorInvalidHandle = 6;            // ERROR_INVALID_HANDLE
inline constexpr int kErrorNotEnoughMemory = 8;          // ERROR_NOT_ENOUGH_MEMORY
inline constexpr int kErrorSharingViolation = 32;        // ERROR_SHARING_VIOLATION
inline constexpr int kErrorHandleEof = 38;               // ERROR_HANDLE_EOF
inline constexpr int kErrorNotSupported = 50;            // ERROR_NOT_SUPPORTED
inline constexpr int kErrorFileExists = 80;              // ERROR_FILE_EXISTS
inline constexpr int kErrorInvalidParameter = 87;        // ERROR_INVALID_PARAMETER
inline constexpr int kErrorDiskFull = 112;               // ERROR_DISK_FULL
inline constexpr int kErrorInsufficientBuffer = 122;     // ERROR_INSUFFICIENT_BUFFER
inline constexpr int kErrorAlreadyExists = 183;          // ERROR_ALREADY_EXISTS
inline constexpr int kErrorFileTooLarge = 223;           // ERROR_FILE_TOO_LARGE
inline constexpr int kErrorIsDirectory = 267;            // ERROR_DIRECTORY
inline constexpr int kErrorNoUnicodeTranslation = 1113;  // ERROR_NO_UNICODE_TRANSLATION
inline constexpr int kErrorIo = 1117;                    // ERROR_IO_DEVICE
inline constexpr int kErrorTimeout = 1460;               // ERROR_TIMEOUT
#else
inline constexpr int kErrorFileNotFound = ENOENT;
inline constexpr int kErrorPathNotFound = ENOENT;
inline constexpr int kErrorAccessDenied = EACCES;
inline constexpr int kErrorInvalidHandle = EBADF;
inline constexpr int kErrorNotEnoughMemory = ENOMEM;
// The platform's sharing violation has no errno; "device or resource busy"
// is the nearest.
inline constexpr int kErrorSharingViolation = EBUSY;
inline constexpr int kErrorHandleEof = EIO;
inline constexpr int kErrorNotSupported = ENOTSUP;
inline constexpr int kErrorFileExists = EEXIST;
inline constexpr int kErrorInvalidParameter = EINVAL;
inline constexpr int kErrorDiskFull = ENOSPC;
inline constexpr int kErrorInsufficientBuffer = ERANGE;
inline constexpr int kErrorAlreadyExists = EEXIST;
inline constexpr int kErrorFileTooLarge = EFBIG;
inline constexpr int kErrorIsDirectory = EISDIR;
inline constexpr int kErrorNoUnicodeTranslation = EILSEQ;
inline constexpr int kErrorIo = EIO;
inline constexpr int kErrorTimeout = ETIMEDOUT;
#endif

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_LAST_ERROR_H_
