/*
 * RenameOverFile renames `from` over `to` and then syncs the folder of `to`, so the changed entry
 * reaches the disk; a fault injected for tests fails it before anything is renamed.
 */
#include "framework/files/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/base/shell_path.h"

namespace devedu::framework {
namespace {

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened or synced is ignored, since the rename has already happened and
  // is reported as done.
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool RenameOverFile(const std::string& from, const std::string& to) {
  if (int fault = InjectedFault(FaultPoint::kRename)) {
    SetLastError(fault);
    return false;
  }
  if (rename(from.c_str(), to.c_str()) != 0) {
    SetLastErrorFromSystem();
    return false;
  }
  const std::string folder = PathRemoveFileSpec(to);
  // An empty folder part means a bare name in the current folder, which is opened as ".".
  SyncFolder(folder.empty() ? "." : folder);
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
