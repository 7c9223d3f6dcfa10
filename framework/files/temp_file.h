// Converting a file in place without a moment in which it is lost: the new
// contents go to a fresh temporary file in the same folder, which is synced
// and then renamed over the original in one step.
#ifndef DEVEDU_FRAMEWORK_FILES_TEMP_FILE_H_
#define DEVEDU_FRAMEWORK_FILES_TEMP_FILE_H_

#include <memory>
#include <string>

#include "framework/files/binary_file.h"

namespace devedu::framework {

// Creates a new, empty file "<folder>/<prefix><hex number>.TMP" with
// `permissions` less the process's umask (by default readable and writable
// by the owner only), where <prefix> is the first three characters of
// `prefix` and the name did not exist before (an empty folder means the
// current one). Sets `name` to the path made. Null, with the last error set,
// when no such file can be created.
std::unique_ptr<OutputFile> CreateTempFile(const std::string& folder, const std::string& prefix,
                                           std::string* name, unsigned permissions = 0600);

// Renames `from` over `to` in one atomic step (both must be in one file
// system) and syncs the folder of `to`, so that after a crash `to` names
// either the old or the new file. False, with the last error set, when the
// rename fails; both files are then as they were.
bool RenameOverFile(const std::string& from, const std::string& to);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_TEMP_FILE_H_
