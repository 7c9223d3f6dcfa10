#include "framework/files/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/base/shell_path.h"

namespace devedu::framework {
namespace {

// The numbers of the names tried; the start varies so that processes
// creating files in one folder rarely meet.
constexpr unsigned kNumberRange = 0x10000;

unsigned FirstNumber() {
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<unsigned>(ticks ^ (getpid() << 8)) % kNumberRange;
}

std::string TempName(const std::string& folder, const std::string& prefix, unsigned number) {
  char base[32];
  std::snprintf(base, sizeof base, "%.3s%X.TMP", prefix.c_str(), number);
  if (folder.empty()) return base;
  return folder.back() == '/' ? folder + base : folder + "/" + base;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::unique_ptr<OutputFile> CreateTempFile(const std::string& folder, const std::string& prefix,
                                           std::string* name, unsigned permissions) {
  unsigned start = FirstNumber();
  for (unsigned step = 0; step < kNumberRange; ++step) {
    unsigned number = (start + step) % kNumberRange;
    if (number == 0) continue;
    std::string candidate = TempName(folder, prefix, number);
    std::unique_ptr<OutputFile> file =
        OutputFile::Create(candidate, CreateMode::kExclusive, permissions);
    if (file) {
      *name = candidate;
      return file;
    }
    if (GetLastError() != EEXIST) return nullptr;
  }
  SetLastError(EEXIST);
  return nullptr;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  if (int fault = InjectedFault(FaultPoint::kRename)) {
    SetLastError(fault);
    return false;
  }
  if (rename(from.c_str(), to.c_str()) != 0) {
    SetLastErrorFromSystem();
    return false;
  }
  const std::string folder = PathRemoveFileSpec(to);
  SyncFolder(folder.empty() ? "." : folder);
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
