#include "winint/process_modules.h"

#include "framework/base/shell_path.h"
#include "framework/debug/loaded_modules.h"

namespace devedu::winint {

std::vector<ProcessModule> ProcessModules() {
  std::vector<ProcessModule> modules;
  for (const framework::LoadedModule& module : framework::LoadedModules()) {
    // The lowest address of a module's segments is where its file's first
    // bytes, the ELF header, are mapped.
    modules.push_back({std::string(framework::PathFindFileName(module.path)),
                       reinterpret_cast<HINSTANCE>(module.start)});
  }
  return modules;
}

}  // namespace devedu::winint
