// Facts about the running system and files that the library reports.
#ifndef DEVEDU_FRAMEWORK_SYSTEM_INFO_H_
#define DEVEDU_FRAMEWORK_SYSTEM_INFO_H_

#include <string>

namespace devedu::framework {

// True for a 32-bit process on a 64-bit kernel.
bool Is32BitProcessOn64BitSystem();

enum class PathKind { kMissing, kFile, kDirectory };

// What `path` names, following symbolic links; kMissing when it cannot be
// queried. Sets the last error.
PathKind KindOfPath(const std::string& path);

// Deletes a file; false (last error set) on failure.
bool RemoveFile(const std::string& path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_SYSTEM_INFO_H_
