/*
 * Lists processes by reading the numeric entries of the process folder (normally /proc), and ends
 * a process with SIGKILL. Each process is named from its exe link, then from the first word of its
 * command line, then from its comm file. ProcessFolder holds the folder that ListProcesses reads,
 * and ScopedProcessFolder swaps it and later restores it. Entries with no readable name are
 * dropped, the rest are sorted by id, and the last error is cleared after any listing that opened
 * the folder.
 */
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <string_view>
#include <utility>

#include "framework/base/last_error.h"
#include "framework/base/shell_path.h"
#include "framework/process/process_list.h"

namespace devedu::framework {
namespace {

std::string& ProcessFolder() {
  static std::string* folder = new std::string("/proc");
  return *folder;
}

std::string BaseName(std::string_view path) { return std::string(PathFindFileName(path)); }

// The process folder's name as an id; 0 for anything that is not one.
unsigned IdOf(const char* name) {
  unsigned long id = 0;
  for (const char* c = name; *c; ++c) {
    // A non-digit, or a value already above UINT_MAX/10 before another digit, gives 0, so names
    // such as "self" or "12x" are skipped; an empty name also gives 0.
    if (*c < '0' || *c > '9' || id > UINT_MAX / 10) return 0;
    id = id * 10 + static_cast<unsigned>(*c - '0');
  }
  return id <= UINT_MAX ? static_cast<unsigned>(id) : 0;
}

// Up to 4 KiB of a small file; empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[4096];
  ssize_t length;
  do {
    // Only one read is made, since no more than 4096 bytes are wanted; a read interrupted by a
    // signal is retried.
    length = read(fd, buffer, sizeof buffer);
  } while (length < 0 && errno == EINTR);
  close(fd);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string ExecutableName(const std::string& process_folder) {
  char target[PATH_MAX];
  // readlink does not null-terminate, so the returned length bounds the view; one byte of the
  // buffer is kept spare.
  ssize_t length = readlink((process_folder + "/exe").c_str(), target, sizeof target - 1);
  if (length > 0) {
    std::string_view path(target, static_cast<size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    // Linux adds " (deleted)" to the link of an executable file that was removed after the process
    // started.
    if (path.ends_with(kDeleted)) path.remove_suffix(kDeleted.size());
    return BaseName(path);
  }
  std::string command_line = ReadSmallFile(process_folder + "/cmdline");
  // cmdline separates words with NUL bytes, so c_str() stops at the first one;
  // "/usr/local/bin/feed.bin\0--port\0" gives "feed.bin".
  std::string first_word = BaseName(command_line.c_str());
  if (!first_word.empty()) return first_word;
  std::string short_name = ReadSmallFile(process_folder + "/comm");
  // The comm file ends with a newline that is not part of the name.
  if (!short_name.empty() && short_name.back() == '\n') short_name.pop_back();
  return short_name;
}

struct FolderCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

}  // namespace

ProcessList ListProcesses() {
  ProcessList list;
  const std::string& root = ProcessFolder();
  // The deleter closes the folder on every return path.
  std::unique_ptr<DIR, FolderCloser> folder(opendir(root.c_str()));
  if (!folder) {
    SetLastErrorFromSystem();
    return list;
  }
  while (const dirent* entry = readdir(folder.get())) {
    unsigned id = IdOf(entry->d_name);
    if (id == 0) continue;
    std::string name = ExecutableName(root + "/" + entry->d_name);
    // A process that ended since the folder was read has no name left.
    if (!name.empty()) list.processes.push_back({id, std::move(name)});
  }
  // readdir returns entries in no fixed order, so the list is sorted here to keep the ascending-id
  // promise.
  std::sort(list.processes.begin(), list.processes.end(),
            [](const ProcessEntry& a, const ProcessEntry& b) { return a.id < b.id; });
  list.status =
      list.processes.empty() ? ProcessListStatus::kNoProcessListed : ProcessListStatus::kListed;
  SetLastError(0);
  return list;
}

bool KillProcess(unsigned id) {
  // 0 and the negative values a larger id would become address process
  // groups or every process; they must never reach kill.
  if (id == 0 || id > static_cast<unsigned>(INT_MAX)) {
    // For example, UINT_MAX would become -1 as a pid_t, which kill takes as every process the
    // caller may signal.
    SetLastError(EINVAL);
    return false;
  }
  // SIGKILL cannot be caught or ignored, so the target runs no handler before it ends.
  if (kill(static_cast<pid_t>(id), SIGKILL) != 0) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

// The exchange installs the new folder and keeps the old one, so nested scopes restore in reverse
// order.
ScopedProcessFolder::ScopedProcessFolder(std::string folder)
    : previous_(std::exchange(ProcessFolder(), std::move(folder))) {}

ScopedProcessFolder::~ScopedProcessFolder() { ProcessFolder() = std::move(previous_); }

}  // namespace devedu::framework
