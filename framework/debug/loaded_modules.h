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
  ULONG_PTR start;   // lowest address of its image (on Windows its handle)
  ULONG_PTR end;     // one past the highest
  std::string name;  // the file name of its path, as the system lists it
};

// In the loader's order, the executable first. The kernel's virtual shared
// object is no file and is left out.
std::vector<LoadedModule> LoadedModules();

// Calls `visit(path, name, start, end, context)` for each module as above.
// On POSIX systems the executable's full name is read from /proc/self/exe,
// and nothing is allocated: callable from a signal handler. On Windows the
// modules come from a module snapshot of the process.
void ForEachLoadedModule(void (*visit)(const char* path, const char* name, ULONG_PTR start,
                                       ULONG_PTR end, void* context),
                         void* context);

// The full file name of the module loaded over `address`, if any.
std::optional<std::string> ModuleFileAt(ULONG_PTR address);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_LOADED_MODULES_H_
