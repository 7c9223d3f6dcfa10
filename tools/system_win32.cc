// The system beside files on Windows: Win32 error codes and their texts.
#include <windows.h>

#include "tools/system.h"
#include "tools/wide_text.h"

namespace devedu::tool {

std::string SystemErrorReason(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason(text ? text : L"", length);
  LocalFree(text);
  // The system's texts end in ".\r\n"; a reason here ends a line of its own.
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                             reason.back() == L' ' || reason.back() == L'.'))
    reason.pop_back();
  return reason.empty() ? "error " + std::to_string(code) : NarrowOf(reason);
}

// Opening a process that is gone is refused as an invalid parameter.
bool IsNoSuchProcess(DWORD code) { return code == ERROR_INVALID_PARAMETER; }

DWORD OwnProcessId() { return GetCurrentProcessId(); }

// The C library of programs the mingw-w64 toolchain links.
const char* CLibraryModule() { return "msvcrt.dll"; }

const char* ToolModule() { return "devedu.exe"; }

}  // namespace devedu::tool
