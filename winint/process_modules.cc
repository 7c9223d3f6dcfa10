#include "winint/process_modules.h"

#include "framework/debug/loaded_modules.h"

namespace devedu::winint {

std::vector<ProcessModule> ProcessModules() {
  std::vector<ProcessModule> modules;
  for (const framework::LoadedModule& module : framework::LoadedModules()) {
    // The lowest address of a module's image is where its file's headers
    // are mapped: the ELF header, or on Windows the module's handle.
    modules.push_back({module.name, reinterpret_cast<HINSTANCE>(module.start)});
  }
  return modules;
}

}  // namespace devedu::winint
