// The snapshot declarations need <windows.h> before them.
#include "devedu/types.h"

#include <tlhelp32.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "framework/base/code_page.h"
#include "framework/base/last_error.h"
#include "framework/process/process_list.h"

namespace devedu::framework {
namespace {

// A folder a test put in place of the system's snapshot, or empty.
std::string& StandInFolder() {
  static std::string folder;
  return folder;
}

class Snapshot {
 public:
  Snapshot() : handle_(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)) {}
  ~Snapshot() {
    if (ok()) ::CloseHandle(handle_);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

ProcessEntry EntryOf(const PROCESSENTRY32W& process) {
  const auto* name = reinterpret_cast<const char16_t*>(process.szExeFile);
  return ProcessEntry{static_cast<unsigned>(process.th32ProcessID), Utf16ToAnsi(name)};
}

}  // namespace

ProcessList ListProcesses() {
  ProcessList list;
  if (!StandInFolder().empty()) {
    std::error_code error;
    list.status = std::filesystem::is_directory(StandInFolder(), error)
                      ? ProcessListStatus::kNoProcessListed
                      : ProcessListStatus::kCannotList;
    return list;
  }
  Snapshot snapshot;
  if (!snapshot.ok()) {
    SetLastErrorFromSystem();
    return list;
  }
  PROCESSENTRY32W process{};
  process.dwSize = sizeof process;
  if (!::Process32FirstW(snapshot.get(), &process)) {
    SetLastErrorFromSystem();
    list.status = ProcessListStatus::kNoProcessListed;
    return list;
  }
  do {
    list.processes.push_back(EntryOf(process));
  } while (::Process32NextW(snapshot.get(), &process));
  // The walk ends with the system's "no more files": a full list is no failure.
  SetLastError(0);
  std::sort(list.processes.begin(), list.processes.end(),
            [](const ProcessEntry& a, const ProcessEntry& b) { return a.id < b.id; });
  list.status = ProcessListStatus::kListed;
  return list;
}

bool KillProcess(unsigned id) {
  if (id == 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  HANDLE process = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) {
    SetLastErrorFromSystem();
    return false;
  }
  // The process ends with the exit code it has now, which for a running
  // process is the system's "still active" value.
  DWORD exit_code = 0;
  const bool ended =
      ::GetExitCodeProcess(process, &exit_code) && ::TerminateProcess(process, exit_code);
  if (!ended) SetLastErrorFromSystem();
  ::CloseHandle(process);
  if (ended) SetLastError(0);
  return ended;
}

ScopedProcessFolder::ScopedProcessFolder(std::string folder)
    : previous_(std::exchange(StandInFolder(), std::move(folder))) {}
ScopedProcessFolder::~ScopedProcessFolder() { StandInFolder() = std::move(previous_); }

}  // namespace devedu::framework
