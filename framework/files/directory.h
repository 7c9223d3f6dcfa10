// Directory enumeration in the order the file system returns entries.
#ifndef DEVEDU_FRAMEWORK_FILES_DIRECTORY_H_
#define DEVEDU_FRAMEWORK_FILES_DIRECTORY_H_

#include <memory>
#include <string>

#include "framework/files/file_attributes.h"

namespace devedu::framework {

struct DirectoryEntry {
  std::string name;
  bool is_directory = false;  // a symbolic link counts as what it points to
};

class DirectoryReader {
 public:
  // Opens `folder`; ok() is false (last error set) when it cannot be read.
  explicit DirectoryReader(const std::string& folder);
  ~DirectoryReader();
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  bool ok() const { return stream_ != nullptr; }

  // The folder being read, by device and inode, taken from the open
  // enumeration itself (so it is the folder whose entries Next returns,
  // even when `folder` is a symbolic link or is renamed meanwhile). A
  // default FileId when not ok().
  const FileId& folder_id() const { return folder_id_; }

  // The next entry, "." and ".." included. False at the end, with the last
  // error 0 when the enumeration ran to its end (where the client's platform
  // reports "no more files", 18) and the errno of a failure otherwise.
  bool Next(DirectoryEntry& entry);

 private:
  struct Stream;  // the system's open enumeration
  struct CloseStream {
    void operator()(Stream* stream) const;
  };
  std::string folder_;
  FileId folder_id_;
  std::unique_ptr<Stream, CloseStream> stream_;
};

// Matches `name` against a pattern of '*' and '?' wildcards, ignoring the
// case of ASCII letters.
bool MatchesWildcard(const std::string& name, const std::string& pattern);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_DIRECTORY_H_
