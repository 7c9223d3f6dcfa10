/*
 * Finds a module among the process's modules and reports how its imports are bound, copying the
 * three flags read by ReadImportBinding; a null or empty name selects the first listed module, the
 * program.
 */
#include "devedu/exception.h"
#include "devedu/winint.h"
#include "framework/linker/import_slots.h"
#include "winint/process_modules.h"

namespace devedu {

bool GetImportBinding(const char* module, ImportBinding* binding) {
  if (!binding) return false;
  const std::vector<winint::ProcessModule> modules = winint::ProcessModules();
  const bool program = !module || !*module;
  for (const winint::ProcessModule& candidate : modules) {
    // Names must match exactly, case included, and only the first match is read.
    if (program ? &candidate != &modules.front() : candidate.name != module) continue;
    framework::ImportBindingMode mode{};
    bool read = false;
    RunGuarded(
        [&] {
          read = framework::ReadImportBinding(reinterpret_cast<ULONG_PTR>(candidate.handle), &mode);
        },
        nullptr);
    if (!read) return false;
    *binding = {mode.bound_at_load, mode.relro, mode.full_relro};
    return true;
  }
  return false;
}

}  // namespace devedu
