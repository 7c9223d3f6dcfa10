/*
 * Collects each module that ForEachLoadedModule visits into a vector, and finds an address's
 * module by scanning a fresh list.
 */
#include "framework/debug/loaded_modules.h"

namespace devedu::framework {

std::vector<LoadedModule> LoadedModules() {
  std::vector<LoadedModule> modules;
  ForEachLoadedModule(
      [](const char* path, const char* name, ULONG_PTR start, ULONG_PTR end, void* context) {
        static_cast<std::vector<LoadedModule>*>(context)->push_back({path, start, end, name});
      },
      &modules);
  return modules;
}

std::optional<std::string> ModuleFileAt(ULONG_PTR address) {
  for (LoadedModule& module : LoadedModules()) {
    // The range is half-open, and the first match wins. The list is a temporary, so its path can
    // be moved out.
    if (address >= module.start && address < module.end) return std::move(module.path);
  }
  return std::nullopt;
}

}  // namespace devedu::framework
