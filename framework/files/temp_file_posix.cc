#include "framework/files/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"

namespace devedu::framework {
namespace {

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  SyncFolder(FolderOfPath(to));
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
