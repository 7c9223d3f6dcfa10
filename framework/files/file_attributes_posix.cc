/*
 * Answers path questions with stat and unlink, setting the last error to 0 on success and to errno
 * on failure.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/file_attributes.h"

namespace devedu::framework {

bool IsTransientPathError(int error) { return error == EAGAIN || error == EINTR; }

PathKind KindOfPath(const std::string& path) {
  // A fault injected for path queries is reported before stat runs, as though the query had failed
  // with that error.
  if (int fault = InjectedFault(FaultPoint::kPathQuery)) {
    SetLastError(fault);
    return PathKind::kMissing;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    SetLastErrorFromSystem();
    return PathKind::kMissing;
  }
  SetLastError(0);
  return S_ISDIR(info.st_mode) ? PathKind::kDirectory : PathKind::kFile;
}

bool RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
