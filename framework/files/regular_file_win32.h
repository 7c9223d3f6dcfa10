// The Windows file services' common steps: paths in the library's code page
// made wide for the system's W calls, and opening a file that must be a
// plain disk file, checked before it is used.
#ifndef DEVEDU_FRAMEWORK_FILES_REGULAR_FILE_WIN32_H_
#define DEVEDU_FRAMEWORK_FILES_REGULAR_FILE_WIN32_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace devedu::framework {

// `path` (code-page text) as UTF-16 for the system's W functions.
std::wstring WidePath(const std::string& path);

// Opens `path` with CreateFileW and keeps it only when it is a disk file
// and no folder: a folder fails with kErrorIsDirectory, a pipe, console or
// other device with kErrorInvalidParameter. Fills `info` when given.
// Consults FaultPoint::kOpen. INVALID_HANDLE_VALUE, with the last error
// set, on failure.
HANDLE OpenRegularFile(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                       BY_HANDLE_FILE_INFORMATION* info = nullptr,
                       DWORD flags = FILE_ATTRIBUTE_NORMAL);

// Reads exactly `length` bytes from `offset`; a file that ends first is a
// failed read (kErrorHandleEof). False with the last error set. Consults
// FaultPoint::kRead.
bool ReadFullyAt(HANDLE file, std::uint64_t offset, void* buffer, size_t length);

// Writes all `length` bytes at the file's position (its end for a file
// opened to append). False with the last error set.
bool WriteFully(HANDLE file, const void* data, size_t length);

// The size of a file from its information.
inline std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_REGULAR_FILE_WIN32_H_
