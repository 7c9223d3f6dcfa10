// Symbols and lines through elfutils' libdw, over the modules listed in
// /proc/self/maps.
#include "framework/debug/symbolizer.h"

#include <cxxabi.h>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/debug/loaded_modules.h"

namespace devedu::framework {
namespace {

// Where this project's installed binaries (library, tool, helper) have
// their debugging information when it was installed as separate files:
// under lib/debug of the prefix, by build id, relative to each binary's
// own folder so that a moved prefix still finds it.
constexpr const char* kDebugFoldersFromBinaries[] = {
    DEVEDU_DEBUG_FROM_LIBDIR, DEVEDU_DEBUG_FROM_BINDIR, DEVEDU_DEBUG_FROM_HELPERDIR};

// The system's places first (beside the file, /usr/lib/debug, by build id
// or debug link), then the installed prefix's.
int FindDebugInfo(Dwfl_Module* module, void** user_data, const char* module_name, Dwarf_Addr base,
                  const char* file_name, const char* debug_link, GElf_Word debug_link_crc,
                  char** debug_file_name) {
  int fd = dwfl_standard_find_debuginfo(module, user_data, module_name, base, file_name, debug_link,
                                        debug_link_crc, debug_file_name);
  const unsigned char* id = nullptr;
  GElf_Addr id_address = 0;
  int id_length = fd >= 0 || !file_name ? 0 : dwfl_module_build_id(module, &id, &id_address);
  if (id_length < 2) return fd;
  std::string hex;
  for (int i = 0; i < id_length; ++i) {
    hex += "0123456789abcdef"[id[i] >> 4];
    hex += "0123456789abcdef"[id[i] & 15];
  }
  std::string folder(file_name);
  folder.erase(folder.rfind('/') + 1);
  for (const char* relative : kDebugFoldersFromBinaries) {
    std::string path =
        folder + relative + "/.build-id/" + hex.substr(0, 2) + "/" + hex.substr(2) + ".debug";
    int found = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (found < 0) continue;
    *debug_file_name = strdup(path.c_str());
    return found;
  }
  return fd;
}

const Dwfl_Callbacks kProcessCallbacks = {
    .find_elf = dwfl_linux_proc_find_elf,
    .find_debuginfo = FindDebugInfo,
    .section_address = nullptr,
    .debuginfo_path = nullptr,
};

// A line table may name its file relative to the folder the unit was
// compiled in (a build that maps or shortens its paths); the report names
// the file in full, as a reader finds it.
SourceLine LineInUnit(Dwarf_Die* unit, const char* file, int number) {
  std::filesystem::path path(file);
  Dwarf_Attribute attribute;
  const char* folder = path.is_relative() && unit
                           ? dwarf_formstring(dwarf_attr(unit, DW_AT_comp_dir, &attribute))
                           : nullptr;
  if (folder && *folder == '/') path = (std::filesystem::path(folder) / path).lexically_normal();
  return SourceLine{path.string(), number};
}

// libdw finds the compilation unit of an address through the address
// ranges table, which clang leaves out unless asked (-gdwarf-aranges);
// without it each unit's own ranges are searched.
std::optional<SourceLine> SourceLineFromUnits(Dwfl_Module* module, ULONG_PTR address) {
  Dwarf_Addr bias = 0;
  for (Dwarf_Die* unit = dwfl_module_nextcu(module, nullptr, &bias); unit;
       unit = dwfl_module_nextcu(module, unit, &bias)) {
    if (dwarf_haspc(unit, address - bias) != 1) continue;
    Dwarf_Line* line = dwarf_getsrc_die(unit, address - bias);
    int number = 0;
    const char* file = line ? dwarf_linesrc(line, nullptr, nullptr) : nullptr;
    if (!file || dwarf_lineno(line, &number) != 0) return std::nullopt;
    return LineInUnit(unit, file, number);
  }
  return std::nullopt;
}

std::string Demangled(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || !readable) return name;
  std::string result(readable);
  std::free(readable);
  return result;
}

class DwflSymbolizer final : public Symbolizer {
 public:
  DwflSymbolizer(Dwfl* dwfl, bool own_process) : dwfl_(dwfl), own_process_(own_process) {}
  ~DwflSymbolizer() override { dwfl_end(dwfl_); }
  DwflSymbolizer(const DwflSymbolizer&) = delete;
  DwflSymbolizer& operator=(const DwflSymbolizer&) = delete;

  std::optional<std::string> FunctionAt(ULONG_PTR address) override {
    Dwfl_Module* module = dwfl_addrmodule(dwfl_, address);
    if (!module) return std::nullopt;
    GElf_Off offset = 0;
    GElf_Sym symbol;
    const char* name =
        dwfl_module_addrinfo(module, address, &offset, &symbol, nullptr, nullptr, nullptr);
    if (!name || !*name) return std::nullopt;
    return Demangled(name);
  }

  std::optional<SourceLine> SourceLineAt(ULONG_PTR address) override {
    Dwfl_Module* module = dwfl_addrmodule(dwfl_, address);
    if (!module) return std::nullopt;
    if (Dwfl_Line* line = dwfl_module_getsrc(module, address)) {
      int number = 0;
      const char* file = dwfl_lineinfo(line, nullptr, &number, nullptr, nullptr, nullptr);
      if (file) return LineInUnit(dwfl_linecu(line), file, number);
    }
    return SourceLineFromUnits(module, address);
  }

  std::optional<std::string> ModuleAt(ULONG_PTR address) override {
    if (own_process_) return ModuleFileAt(address);
    Dwfl_Module* module = dwfl_addrmodule(dwfl_, address);
    const char* name = module ? dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr)
                              : nullptr;
    if (!name || *name != '/') return std::nullopt;
    return std::string(name);
  }

 private:
  Dwfl* dwfl_;
  bool own_process_;
};

}  // namespace

std::unique_ptr<Symbolizer> OpenProcessSymbols(int pid) {
  Dwfl* dwfl = dwfl_begin(&kProcessCallbacks);
  if (!dwfl) return nullptr;
  dwfl_report_begin(dwfl);
  int failed = dwfl_linux_proc_report(dwfl, pid);
  if (failed != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
    dwfl_end(dwfl);
    return nullptr;
  }
  return std::make_unique<DwflSymbolizer>(dwfl, pid == getpid());
}

std::unique_ptr<Symbolizer> OpenProcessSymbols() { return OpenProcessSymbols(getpid()); }

}  // namespace devedu::framework
