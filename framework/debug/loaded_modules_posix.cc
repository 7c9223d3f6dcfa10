#include "framework/debug/loaded_modules.h"

#include <link.h>
#include <sys/auxv.h>

#include <algorithm>
#include <limits>

#include "framework/process/module_path.h"

namespace devedu::framework {
namespace {

int AddModule(dl_phdr_info* info, size_t, void* data) {
  ULONG_PTR start = std::numeric_limits<ULONG_PTR>::max();
  ULONG_PTR end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    start = std::min<ULONG_PTR>(start, info->dlpi_addr + segment.p_vaddr);
    end = std::max<ULONG_PTR>(end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
  }
  if (end == 0) return 0;
  ULONG_PTR vdso = getauxval(AT_SYSINFO_EHDR);
  if (vdso != 0 && vdso >= start && vdso < end) return 0;
  auto& modules = *static_cast<std::vector<LoadedModule>*>(data);
  // The executable has no name in the list: its file is /proc/self/exe.
  const char* name = info->dlpi_name;
  std::string path = (name && *name) ? std::string(name) : ExecutablePath();
  modules.push_back({std::move(path), start, end});
  return 0;
}

}  // namespace

std::vector<LoadedModule> LoadedModules() {
  std::vector<LoadedModule> modules;
  dl_iterate_phdr(AddModule, &modules);
  return modules;
}

std::optional<std::string> ModuleFileAt(ULONG_PTR address) {
  for (LoadedModule& module : LoadedModules()) {
    if (address >= module.start && address < module.end) return std::move(module.path);
  }
  return std::nullopt;
}

}  // namespace devedu::framework
