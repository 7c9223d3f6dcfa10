// What a path names, and removing a file, read the way the file tests read
// attributes: with the transient failures they retry on.
#ifndef DEVEDU_FRAMEWORK_FILES_FILE_ATTRIBUTES_H_
#define DEVEDU_FRAMEWORK_FILES_FILE_ATTRIBUTES_H_

#include <compare>
#include <cstdint>
#include <string>

namespace devedu::framework {

enum class PathKind { kMissing, kFile, kDirectory };

// What a file or folder is, whatever names lead to it: the device that
// holds it and its number there. Two paths with the same id are one object
// (through symbolic links, hard links or "..").
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};

// What `path` names, following symbolic links; kMissing when it cannot be
// queried (or a fault is injected at FaultPoint::kPathQuery). Sets the last
// error.
PathKind KindOfPath(const std::string& path);

// True for the errors after which reading the same path again may succeed.
// Windows reports a transactional conflict on the name (6800) for this; its
// nearest Linux conditions are EAGAIN (resource temporarily unavailable) and
// EINTR (the query was interrupted, as on network and user-space file
// systems).
bool IsTransientPathError(int error);

// Deletes a file; false (last error set) on failure.
bool RemoveFile(const std::string& path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_FILE_ATTRIBUTES_H_
