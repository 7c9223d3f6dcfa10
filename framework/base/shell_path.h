// The shell's path services. '/' separates components; on Windows '\' does
// too.
#ifndef DEVEDU_FRAMEWORK_BASE_SHELL_PATH_H_
#define DEVEDU_FRAMEWORK_BASE_SHELL_PATH_H_

#include <string>
#include <string_view>

namespace devedu::framework {

// The separator the platform writes between a folder and a name.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The folder of a path: the path without its last component and the
// separator before it. A path directly below the root keeps the root ("/a"
// and "/" give "/"; on Windows "C:\a" gives "C:\"), a bare name or ""
// gives "", and a trailing separator only drops itself ("a/b/" gives
// "a/b") (PathRemoveFileSpec). The one helper for a path's folder.
std::string PathRemoveFileSpec(const std::string& path);

// The folder with a separator at its end, ready for a name to be appended;
// "" stays "" so that the name is taken relative to the current folder
// (PathAddBackslash).
std::string PathAddSeparator(const std::string& folder);

// The last component of the path: everything after its last separator, or
// the whole path when it has none (PathFindFileName).
std::string_view PathFindFileName(std::string_view path);

// The path without the extension of its last component: from that
// component's last '.' to the end (PathRemoveExtension).
std::string PathRemoveExtension(const std::string& path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_SHELL_PATH_H_
