#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/regular_file_win32.h"
#include "framework/files/temp_file.h"

namespace devedu::framework {
namespace {

// `path` made whole: ReplaceFileW (wine's, at least) looks for the file's
// folder in the name it is given and finds none in a bare or drive-less one.
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD length = size ? GetFullPathNameW(path.c_str(), size, full.data(), nullptr) : 0;
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

// Swaps the open file `target` for `source`. An open that does not share
// deletion keeps any swap from happening; it is told apart first, since a
// ReplaceFileW that fails on it may leave a file of its own behind (wine's
// does).
bool SwapOpenFile(const std::wstring& source, const std::wstring& target) {
  HANDLE probe =
      CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  CloseHandle(probe);
  return ReplaceFileW(FullPath(target).c_str(), FullPath(source).c_str(), nullptr,
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
}

}  // namespace

// One rename that replaces the target, written through to the disk before
// it returns, so that after a crash `to` names the old or the new file. A
// target that is open (by readers that let it be deleted) cannot be renamed
// over; the system's ReplaceFileW swaps it for `from` all the same, keeping
// its attributes.
bool RenameOverFile(const std::string& from, const std::string& to) {
  if (int fault = InjectedFault(FaultPoint::kRename)) {
    SetLastError(fault);
    return false;
  }
  const std::wstring source = WidePath(from), target = WidePath(to);
  if (!MoveFileExW(source.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) &&
      !(::GetLastError() == ERROR_ACCESS_DENIED && SwapOpenFile(source, target))) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
