// The shell's path services, on paths with '/' separators.
#ifndef DEVEDU_FRAMEWORK_BASE_SHELL_PATH_H_
#define DEVEDU_FRAMEWORK_BASE_SHELL_PATH_H_

#include <string>
#include <string_view>

namespace devedu::framework {

// The path without its last component and the separator before it; a path
// directly below the root keeps the root ("/a" gives "/"), and a bare name
// gives "" (PathRemoveFileSpec).
std::string PathRemoveFileSpec(const std::string& path);

// The last component of the path: everything after its last '/', or the
// whole path when it has none (PathFindFileName).
std::string_view PathFindFileName(std::string_view path);

// The path without the extension of its last component: from that
// component's last '.' to the end (PathRemoveExtension).
std::string PathRemoveExtension(const std::string& path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_SHELL_PATH_H_
