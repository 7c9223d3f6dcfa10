// The modules of a module snapshot of this process (Toolhelp), whose first
// entry is the executable.
#include <windows.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include <string>

#include "framework/base/code_page.h"
#include "framework/debug/loaded_modules.h"

namespace devedu::framework {
namespace {

std::string Ansi(const wchar_t* text) {
  return Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text)));
}

}  // namespace

void ForEachLoadedModule(void (*visit)(const char* path, const char* name, ULONG_PTR start,
                                       ULONG_PTR end, void* context),
                         void* context) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  if (snapshot == INVALID_HANDLE_VALUE) return;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  for (BOOL found = Module32FirstW(snapshot, &module); found;
       found = Module32NextW(snapshot, &module)) {
    const auto start = reinterpret_cast<ULONG_PTR>(module.modBaseAddr);
    visit(Ansi(module.szExePath).c_str(), Ansi(module.szModule).c_str(), start,
          start + module.modBaseSize, context);
  }
  CloseHandle(snapshot);
}

}  // namespace devedu::framework
