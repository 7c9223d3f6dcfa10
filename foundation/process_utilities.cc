// Process utilities: processes found by their executable's name, a process
// ended by id or by name, the modal dialog that blocks a window.
#include <cstring>

#include "devedu/host.h"
#include "devedu/tq_ut.h"
#include "devedu/window.h"
#include "framework/base/ascii.h"
#include "framework/base/signal_stack.h"
#include "framework/process/process_list.h"
#include "framework/window/window_thread.h"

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

bool IsDialog(HWND window) {
  char class_name[8];
  devedu::GetClassName(window, class_name, sizeof class_name);
  return std::strcmp(class_name, "#32770") == 0 ||
         devedu::GetHostWindowKind(window) != devedu::HostWindowKind::kPlain;
}

// The popup of `window` that blocks its owner, or null.
HWND BlockingPopup(HWND window) {
  DWORD process = 0;
  devedu::GetWindowThreadProcessId(window, &process);
  if (process != fw::CurrentProcessId()) return nullptr;
  const DWORD style = static_cast<DWORD>(devedu::GetWindowLong(window, GWL_STYLE));
  if (devedu::GetWindow(window, GW_OWNER) && (style & WS_CHILD)) return nullptr;
  HWND popup = devedu::GetLastActivePopup(window);
  if (!IsDialog(popup) || !devedu::IsWindow(popup) || !devedu::IsWindowEnabled(popup)) {
    return nullptr;
  }
  HWND owner = devedu::GetWindow(popup, GW_OWNER);
  return owner && !devedu::IsWindowEnabled(owner) ? popup : nullptr;
}

// The window enumeration's callback (the system's calling convention):
// stores the blocking popup at `found` and stops at the first one.
BOOL CALLBACK StopAtBlockingPopup(HWND window, LPARAM found) {
  *reinterpret_cast<HWND*>(found) = BlockingPopup(window);
  return *reinterpret_cast<HWND*>(found) ? FALSE : TRUE;
}

}  // namespace

DWORD TQ_UT_FindProcess(const char* name) {
  devedu::framework::EnsureSignalStack();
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
  devedu::framework::EnsureSignalStack();
  if (id == 0 && name) id = FirstNamed(fw::ListProcesses(), name);
  if (id != 0) fw::KillProcess(id);
}

HWND TQ_UT_GetLastModalPopup() {
  devedu::framework::EnsureSignalStack();
  HWND found = nullptr;
  devedu::EnumWindows(StopAtBlockingPopup, reinterpret_cast<LPARAM>(&found));
  return found;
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
