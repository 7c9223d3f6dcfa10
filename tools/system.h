// What the tool asks of the system beside files, one backend per platform
// (system_posix.cc, system_win32.cc).
#ifndef DEVEDU_TOOLS_SYSTEM_H_
#define DEVEDU_TOOLS_SYSTEM_H_

#include <string>

#include "devedu/types.h"

namespace devedu::tool {

// The system's text for an error code the library recorded as its last
// error (TQ_UT_GetLastError).
std::string SystemErrorReason(DWORD code);

// True when the library's last error `code` says that no process has the
// id asked for (it ended meanwhile).
bool IsNoSuchProcess(DWORD code);

// The id of the tool's own process.
DWORD OwnProcessId();

// The module that holds the C library's getenv the tool calls, and the
// name by which the tool's own executable is loaded.
const char* CLibraryModule();
const char* ToolModule();

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_SYSTEM_H_
