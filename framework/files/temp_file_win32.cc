#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/regular_file_win32.h"
#include "framework/files/temp_file.h"

namespace devedu::framework {
namespace {

// `path` made whole against the current folder: the system's replacing
// call does not find a bare name there.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = WidePath(path);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return wide;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// One rename that replaces the target, written through to the disk before
// it returns, so that after a crash `to` names the old or the new file. A
// target that is open (by readers that let it be deleted) cannot be renamed
// over; the system's ReplaceFileW swaps it for `from` all the same, keeping
// its attributes. A folder at `to` is left as it is (kErrorAccessDenied).
bool RenameOverFile(const std::string& from, const std::string& to) {
  if (int fault = InjectedFault(FaultPoint::kRename)) {
    SetLastError(fault);
    return false;
  }
  const std::wstring source = FullPath(from), target = FullPath(to);
  // A folder is never replaced by the file: not every system refuses it.
  if (IsFolder(target)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  if (!MoveFileExW(source.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) &&
      !(::GetLastError() == ERROR_ACCESS_DENIED &&
        ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr))) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
