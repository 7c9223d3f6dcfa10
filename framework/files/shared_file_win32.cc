#include "framework/base/last_error.h"
#include "framework/files/regular_file_win32.h"
#include "framework/files/share_mode.h"
#include "framework/files/shared_file.h"

namespace devedu::framework {
namespace {

unsigned AccessOf(std::uint32_t desired_access) {
  if (desired_access & kGenericAll) return kAccessRead | kAccessWrite | kAccessExecute;
  return ((desired_access & kGenericRead) ? kAccessRead : 0u) |
         ((desired_access & kGenericWrite) ? kAccessWrite : 0u) |
         ((desired_access & kGenericExecute) ? kAccessExecute : 0u);
}

}  // namespace

// The access and share mode go to the system as they are: it enforces the
// share modes between all opens of the file, this library's or not, and a
// conflict fails at once with ERROR_SHARING_VIOLATION.
std::unique_ptr<SharedFile> SharedFile::OpenExisting(const std::string& path,
                                                     std::uint32_t desired_access,
                                                     std::uint32_t share_mode) {
  constexpr std::uint32_t kGenericRights =
      kGenericRead | kGenericWrite | kGenericExecute | kGenericAll;
  const DWORD share = share_mode & (kFileShareRead | kFileShareWrite | kFileShareDelete);
  HANDLE file = OpenRegularFile(path, (desired_access & kGenericRights) | FILE_READ_ATTRIBUTES,
                                share, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  SetLastError(0);
  return std::unique_ptr<SharedFile>(new SharedFile(file, AccessOf(desired_access)));
}

SharedFile::~SharedFile() { CloseHandle(fd_); }

bool SharedFile::GetSize(std::uint64_t* size) const {
  LARGE_INTEGER value{};
  if (!GetFileSizeEx(fd_, &value)) {
    SetLastErrorFromSystem();
    return false;
  }
  *size = static_cast<std::uint64_t>(value.QuadPart);
  SetLastError(0);
  return true;
}

bool SharedFile::ReadAt(std::uint64_t offset, void* buffer, size_t length) const {
  return ReadFullyAt(fd_, offset, buffer, length);
}

}  // namespace devedu::framework
