// Process utilities: processes found by their executable's name, a process
// ended by id or by name.
#include "devedu/host.h"
#include "devedu/tq_ut.h"
#include "framework/base/ascii.h"
#include "framework/process/process_list.h"

namespace {

namespace fw = devedu::framework;

// The listed processes named `name`, the first `limit` of them.
std::vector<DWORD> Named(const fw::ProcessList& list, const char* name, size_t limit) {
  std::vector<DWORD> ids;
  for (const fw::ProcessEntry& process : list.processes) {
    if (ids.size() == limit) break;
    if (fw::EqualsIgnoringAsciiCase(process.executable_name, name)) ids.push_back(process.id);
  }
  return ids;
}

DWORD FirstNamed(const fw::ProcessList& list, const char* name) {
  std::vector<DWORD> ids = Named(list, name, 1);
  return ids.empty() ? 0 : ids.front();
}

}  // namespace

DWORD TQ_UT_FindProcess(const char* name) {
  if (!name) return 0;
  const fw::ProcessList list = fw::ListProcesses();
  if (list.status == fw::ProcessListStatus::kCannotList) {
    devedu::ShowMessageBox("SystemError:CreateToolhelp32Snapshot == null");
  } else if (list.status == fw::ProcessListStatus::kNoProcessListed) {
    devedu::ShowMessageBox("SystemError:Process32First == FALSE");
  }
  return FirstNamed(list, name);
}

void TQ_UT_ExitProcess(const char* name, DWORD id) {
  if (id == 0 && name) id = FirstNamed(fw::ListProcesses(), name);
  if (id != 0) fw::KillProcess(id);
}

namespace devedu {

std::vector<DWORD> FindProcesses(const char* name) {
  if (!name) return {};
  return Named(fw::ListProcesses(), name, SIZE_MAX);
}

bool ProcessExists(DWORD id) {
  const fw::ProcessList list = fw::ListProcesses();
  for (const fw::ProcessEntry& process : list.processes) {
    if (process.id == id) return true;
  }
  return false;
}

}  // namespace devedu
