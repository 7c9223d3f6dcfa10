// The executable and shared libraries loaded in this process.
#ifndef DEVEDU_FRAMEWORK_DEBUG_LOADED_MODULES_H_
#define DEVEDU_FRAMEWORK_DEBUG_LOADED_MODULES_H_

#include <optional>
#include <string>
#include <vector>

#include "devedu/types.h"

namespace devedu::framework {

struct LoadedModule {
  std::string path;  // full file name
  ULONG_PTR start;   // lowest address of its loaded segments
  ULONG_PTR end;     // one past the highest
};

// In the loader's order, the executable first. The kernel's virtual shared
// object is no file and is left out.
std::vector<LoadedModule> LoadedModules();

// Calls `visit(path, start, end, context)` for each module as above, with
// the executable's full name read from /proc/self/exe. Allocates nothing:
// callable from a signal handler.
void ForEachLoadedModule(void (*visit)(const char* path, ULONG_PTR start, ULONG_PTR end,
                                       void* context),
                         void* context);

// The full file name of the module loaded over `address`, if any.
std::optional<std::string> ModuleFileAt(ULONG_PTR address);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_LOADED_MODULES_H_
