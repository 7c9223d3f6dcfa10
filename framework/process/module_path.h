// The host executable's file name, and paths derived from it.
#ifndef DEVEDU_FRAMEWORK_PROCESS_MODULE_PATH_H_
#define DEVEDU_FRAMEWORK_PROCESS_MODULE_PATH_H_

#include <string>

namespace devedu::framework {

// Full file name of the running executable; empty if it cannot be read.
std::string ExecutablePath();

// The text before the last '/' of `path` (on Windows '/' or '\\'; empty
// when there is none).
std::string FolderOf(const std::string& path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_MODULE_PATH_H_
