// The loader's own look-ups: GetModuleHandleW finds a loaded module without
// loading it, GetProcAddress its export by name or by ordinal.
#include <windows.h>

#include <string>

#include "framework/base/code_page.h"
#include "framework/linker/library_function.h"

namespace devedu::framework {
namespace {

HMODULE LoadedModule(const char* library) {
  if (!library || !*library) return nullptr;
  const std::u16string wide = AnsiToUtf16(library);
  return GetModuleHandleW(reinterpret_cast<const wchar_t*>(wide.c_str()));
}

}  // namespace

// Exports have no versions on Windows: `version` is not consulted. A
// forwarded export gives the function it forwards to, as the loader binds it.
void* LoadedLibraryFunction(const char* library, const char* function, const char*) {
  HMODULE module = LoadedModule(library);
  if (!module || !function) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(module, function));
}

void* LoadedLibraryFunctionByOrdinal(const char* library, unsigned ordinal) {
  HMODULE module = LoadedModule(library);
  if (!module || ordinal == 0 || ordinal > 0xFFFF) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

}  // namespace devedu::framework
