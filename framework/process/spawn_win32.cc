#include <io.h>

#include <string>
#include <type_traits>

#include "devedu/types.h"
#include "framework/base/code_page.h"
#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/process/owned_handle_win32.h"
#include "framework/process/spawn.h"

namespace devedu::framework {
namespace {

// The system's handle of the open program, whichever way the file services
// hand it out (their own handle, or a run-time descriptor).
template <typename Descriptor>
HANDLE SystemHandleOf(Descriptor descriptor) {
  if constexpr (std::is_pointer_v<Descriptor>) {
    return static_cast<HANDLE>(descriptor);
  } else {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  }
}

// The path the open file has now, in the form the W calls take.
std::wstring PathOf(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  // "\\?\C:\..." for a path on a drive; the plain form reads the same and
  // every program takes it as its own name.
  if (path.rfind(L"\\\\?\\", 0) == 0 && path.size() > 5 && path[5] == L':') path.erase(0, 4);
  return path;
}

bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return ::GetFileInformationByHandle(a, &first) && ::GetFileInformationByHandle(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

int SpawnProgram(const InputFile& program, const std::vector<std::string>& arguments) {
  if (int fault = InjectedFault(FaultPoint::kSpawn)) {
    SetLastError(fault);
    return -1;
  }
  const HANDLE checked = SystemHandleOf(program.descriptor());
  const std::wstring path = PathOf(checked);
  if (path.empty()) {
    SetLastErrorFromSystem();
    return -1;
  }
  // Nobody may write, rename or delete the file from here until the system
  // has loaded it, and the name must still lead to the file checked.
  OwnedHandle guard(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!guard.ok()) {
    SetLastErrorFromSystem();
    return -1;
  }
  if (!SameFile(guard.get(), checked)) {
    SetLastError(kErrorAccessDenied);
    return -1;
  }
  const std::u16string line = AnsiToUtf16(QuoteCommandLine(arguments));
  std::wstring command_line(line.begin(), line.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
    SetLastErrorFromSystem();
    return -1;
  }
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  SetLastError(0);
  return static_cast<int>(started.dwProcessId);
}

}  // namespace devedu::framework
