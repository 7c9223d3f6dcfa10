// Creation of a folder together with every missing folder above it.
#ifndef DEVEDU_FRAMEWORK_FILES_CREATE_DIRECTORIES_H_
#define DEVEDU_FRAMEWORK_FILES_CREATE_DIRECTORIES_H_

#include <string>

namespace devedu::framework {

// Creates `path` and the missing folders on the way to it (access as the
// process's umask allows). Returns 0 when the folder exists afterwards,
// else the errno of the step that failed: EEXIST when a file stands at
// `path`, ENOTDIR when one stands above it, ENOENT for an empty path. Folders
// made before a failure stay. Sets the last error to the result.
int CreateDirectories(const std::string& path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_CREATE_DIRECTORIES_H_
