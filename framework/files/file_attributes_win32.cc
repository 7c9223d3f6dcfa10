/*
 * Answers path questions with GetFileAttributesW and DeleteFileW on the wide form of the path. The
 * last error is set to 0 on success and to the system's error on failure.
 */
#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/file_attributes.h"
#include "framework/files/regular_file_win32.h"

namespace devedu::framework {
namespace {

// ERROR_TRANSACTIONAL_CONFLICT: another transaction holds the name.
constexpr int kErrorTransactionalConflict = 6800;

}  // namespace

// Only a transactional conflict counts as transient here; every other system error, not-found
// included, does not.
bool IsTransientPathError(int error) { return error == kErrorTransactionalConflict; }

PathKind KindOfPath(const std::string& path) {
  if (int fault = InjectedFault(FaultPoint::kPathQuery)) {
    SetLastError(fault);
    return PathKind::kMissing;
  }
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    SetLastErrorFromSystem();
    return PathKind::kMissing;
  }
  SetLastError(0);
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kDirectory : PathKind::kFile;
}

bool RemoveFile(const std::string& path) {
  if (!DeleteFileW(WidePath(path).c_str())) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
