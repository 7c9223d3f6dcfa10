#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/regular_file_win32.h"
#include "framework/files/temp_file.h"

namespace devedu::framework {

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
