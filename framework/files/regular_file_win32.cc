/*
 * Windows counterparts of the regular-file helpers. OpenRegularFile converts the path with
 * WidePath, opens it with CreateFileW and keeps the handle only for a disk file that is not a
 * folder. ReadFullyAt and WriteFully loop until every byte is moved, each call capped at
 * kLargestTransfer. Failures close the handle and set the last error; success sets it to 0.
 */
#include "framework/files/regular_file_win32.h"

#include <algorithm>

#include "framework/base/code_page.h"
#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"

namespace devedu::framework {
namespace {

HANDLE Refuse(HANDLE file, int error) {
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

bool Fail(int error) {
  SetLastError(error);
  return false;
}

// The most one ReadFile or WriteFile call is given.
constexpr size_t kLargestTransfer = 1u << 30;

// A folder opened without backup semantics reports access denied: tell it
// apart, as the POSIX backend's EISDIR does.
int OpenError(const std::wstring& path) {
  const int error = SetLastErrorFromSystem();
  if (error != ERROR_ACCESS_DENIED) return error;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  return folder ? kErrorIsDirectory : error;
}

}  // namespace

// Takes the path as ANSI code page text and copies each UTF-16 unit into a wchar_t.
std::wstring WidePath(const std::string& path) {
  const std::u16string wide = AnsiToUtf16(path);
  return std::wstring(wide.begin(), wide.end());
}

HANDLE OpenRegularFile(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                       BY_HANDLE_FILE_INFORMATION* info, DWORD flags) {
  if (int fault = InjectedFault(FaultPoint::kOpen)) return Refuse(INVALID_HANDLE_VALUE, fault);
  const std::wstring wide = WidePath(path);
  HANDLE file = CreateFileW(wide.c_str(), access, share, nullptr, disposition, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Refuse(file, OpenError(wide));
  // Pipes, consoles and character devices fail with kErrorInvalidParameter, as EINVAL does on
  // POSIX.
  if (GetFileType(file) != FILE_TYPE_DISK) return Refuse(file, kErrorInvalidParameter);
  BY_HANDLE_FILE_INFORMATION own{};
  if (!info) info = &own;
  if (!GetFileInformationByHandle(file, info))
    return Refuse(file, static_cast<int>(::GetLastError()));
  // A folder opened with backup semantics among `flags` gets this far; its attribute gives
  // kErrorIsDirectory.
  if (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Refuse(file, kErrorIsDirectory);
  SetLastError(0);
  return file;
}

bool ReadFullyAt(HANDLE file, std::uint64_t offset, void* buffer, size_t length) {
  if (int fault = InjectedFault(FaultPoint::kRead)) return Fail(fault);
  auto* into = static_cast<char*>(buffer);
  while (length > 0) {
    // The offset travels in OVERLAPPED, split into low and high 32 bits, so each read positions
    // itself: offset 0x100000004 gives OffsetHigh 1 and Offset 4.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(std::min(length, kLargestTransfer));
    if (!ReadFile(file, into, asked, &got, &at)) {
      const DWORD error = ::GetLastError();
      return Fail(error == ERROR_HANDLE_EOF ? kErrorHandleEof : static_cast<int>(error));
    }
    // A read that returns no bytes before `length` is met means the file ended first.
    if (got == 0) return Fail(kErrorHandleEof);
    into += got;
    offset += got;
    length -= got;
  }
  SetLastError(0);
  return true;
}

bool WriteFully(HANDLE file, const void* data, size_t length) {
  const auto* from = static_cast<const char*>(data);
  while (length > 0) {
    DWORD written = 0;
    const auto asked = static_cast<DWORD>(std::min(length, kLargestTransfer));
    if (!WriteFile(file, from, asked, &written, nullptr)) {
      SetLastErrorFromSystem();
      return false;
    }
    if (written == 0) return Fail(kErrorIo);
    from += written;
    length -= written;
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
