// Writing the whole new contents of a file without a moment in which it is
// lost or cut short: the bytes go to a fresh temporary file in the folder of
// the file they replace, which takes that file's permission bits, is
// checked at every write, flushed to the disk and closed, and is then
// renamed over it in one atomic step. Until the rename the old file is
// untouched; a replacement that is not committed removes its temporary file.
#ifndef DEVEDU_FRAMEWORK_FILES_FILE_REPLACEMENT_H_
#define DEVEDU_FRAMEWORK_FILES_FILE_REPLACEMENT_H_

#include <cstddef>
#include <memory>
#include <string>

#include "framework/files/binary_file.h"

namespace devedu::framework {

class FileReplacement {
 public:
  // Starts replacing `path`. Symbolic links at `path` are followed to the
  // file they name, so that file is replaced and the links stay links. The
  // temporary file is made by CreateTempFile (named from `prefix`) in that
  // file's folder and gets its permission bits and, where the system allows
  // it, its owner; when there is no such file yet it gets
  // `new_file_permissions` less the process's umask, as a plain create
  // would. A device, pipe or socket has no contents to keep and cannot be
  // renamed over: it is opened and written in place. Null, with the last
  // error set, when the temporary file cannot be created, `path` is empty
  // (ENOENT) or names a folder (EISDIR), or the links do not end (ELOOP).
  static std::unique_ptr<FileReplacement> Begin(const std::string& path, const std::string& prefix,
                                                unsigned new_file_permissions = 0666);

  // Removes the temporary file unless Commit() succeeded.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The file being replaced, links followed.
  const std::string& target() const { return target_; }
  // Where the bytes are written until Commit(): the temporary file, or the
  // target itself when it is written in place.
  const std::string& temp_name() const { return temp_name_; }
  // How many names the file being replaced has (0 for a new file).
  unsigned links() const { return links_; }
  // False when the file being replaced exists and this process may not
  // write to it (a read-only file). The rename needs only the folder's
  // permission, so callers that must honour the file's own protection, as a
  // plain overwrite would, check this before writing.
  bool target_writable() const { return target_writable_; }

  // Appends all `length` bytes; false (last error set) when fewer were
  // written.
  bool Write(const void* data, size_t length);

  // Flushes what was written to the disk (a file written in place needs no
  // flush) and closes the file; false (last error set) when a write failed
  // before, or the flush or the close fails.
  bool Finish();

  // After a successful Finish(), renames the temporary file over the target
  // and syncs its folder. False (last error set) when Finish() did not
  // succeed or the rename fails; the target is then as it was.
  bool Commit();

 private:
  FileReplacement() = default;

  std::string target_;
  std::string temp_name_;
  std::unique_ptr<OutputFile> file_;
  unsigned links_ = 0;
  bool target_writable_ = true;
  bool in_place_ = false;
  int write_error_ = 0;  // the error of the first failed write; 0 while none failed
  bool finished_ = false;
  bool committed_ = false;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_FILE_REPLACEMENT_H_
