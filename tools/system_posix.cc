// The system beside files on POSIX systems: errno values and their texts.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/system.h"

namespace devedu::tool {

std::string SystemErrorReason(DWORD code) { return std::strerror(static_cast<int>(code)); }

bool IsNoSuchProcess(DWORD code) { return code == ESRCH; }

DWORD OwnProcessId() { return static_cast<DWORD>(getpid()); }

const char* CLibraryModule() { return "libc.so.6"; }

// The tool's executable; the library's own file begins with "lib".
const char* ToolModule() { return "devedu"; }

}  // namespace devedu::tool
