// The host executable's file name (its folder: PathRemoveFileSpec in
// framework/base/shell_path.h).
#ifndef DEVEDU_FRAMEWORK_PROCESS_MODULE_PATH_H_
#define DEVEDU_FRAMEWORK_PROCESS_MODULE_PATH_H_

#include <string>

namespace devedu::framework {

// Full file name of the running executable; empty if it cannot be read.
std::string ExecutablePath();

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_MODULE_PATH_H_
