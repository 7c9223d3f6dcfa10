// Symbols and lines through dbghelp, which reads the modules' DWARF
// debugging information (the build writes DWARF 4 for it) and, without
// that, their export tables.
#include <windows.h>
// dbghelp.h needs windows.h first.
#include <dbghelp.h>

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "framework/debug/dbghelp_win32.h"
#include "framework/debug/loaded_modules.h"
#include "framework/debug/symbolizer.h"

namespace devedu::framework {
namespace {

// A name from a symbol table is mangled; one from the debugging information
// is readable already.
std::string Readable(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || !readable) return name;
  std::string result(readable);
  std::free(readable);
  return result;
}

class DbgHelpSymbolizer final : public Symbolizer {
 public:
  explicit DbgHelpSymbolizer(HANDLE process) : process_(process) {}

  std::optional<std::string> FunctionAt(ULONG_PTR address) override {
    DbgHelpLock lock;
    alignas(SYMBOL_INFO) char storage[sizeof(SYMBOL_INFO) + MAX_SYM_NAME];
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(storage);
    *symbol = SYMBOL_INFO{};
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = MAX_SYM_NAME;
    DWORD64 displacement = 0;
    if (!SymFromAddr(process_, address, &displacement, symbol) || symbol->Name[0] == '\0') {
      return std::nullopt;
    }
    return Readable(symbol->Name);
  }

  std::optional<SourceLine> SourceLineAt(ULONG_PTR address) override {
    DbgHelpLock lock;
    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof line;
    DWORD displacement = 0;
    if (!SymGetLineFromAddr64(process_, address, &displacement, &line) || !line.FileName) {
      return std::nullopt;
    }
    return SourceLine{line.FileName, static_cast<int>(line.LineNumber)};
  }

  std::optional<std::string> ModuleAt(ULONG_PTR address) override { return ModuleFileAt(address); }

 private:
  HANDLE process_;
};

}  // namespace

std::unique_ptr<Symbolizer> OpenProcessSymbols() {
  DbgHelpLock lock;
  if (!lock.LoadProcessModules()) return nullptr;
  return std::make_unique<DbgHelpSymbolizer>(GetCurrentProcess());
}

}  // namespace devedu::framework
