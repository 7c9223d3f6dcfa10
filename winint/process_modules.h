// The modules loaded in this process as the hook sees them: the file name
// of each one's path and its handle.
#ifndef DEVEDU_WININT_PROCESS_MODULES_H_
#define DEVEDU_WININT_PROCESS_MODULES_H_

#include <string>
#include <vector>

#include "devedu/types.h"

namespace devedu::winint {

struct ProcessModule {
  std::string name;  // the file name of its path, case as the path has it
  HINSTANCE handle;  // where its image is mapped
};

// In the loader's order, the program first.
std::vector<ProcessModule> ProcessModules();

}  // namespace devedu::winint

#endif  // DEVEDU_WININT_PROCESS_MODULES_H_
