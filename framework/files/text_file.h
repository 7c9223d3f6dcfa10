// A file written in the run-time's text mode: every "\n" is stored as
// "\r\n". Each Write is one unbuffered append, so the file is current after
// every call and lines written whole by different threads never interleave.
#ifndef DEVEDU_FRAMEWORK_FILES_TEXT_FILE_H_
#define DEVEDU_FRAMEWORK_FILES_TEXT_FILE_H_

#include <memory>
#include <string>
#include <string_view>

#include "framework/files/file_handle.h"
#include "framework/files/share_mode.h"

namespace devedu::framework {

class TextFile {
 public:
  // Opens or creates `path` for appending with the given share mode; null
  // on failure with the last error set (ENOENT, EACCES, kSharingViolation).
  // A new file gets the permission bits 0640 less the process's umask: logs
  // are for the owner and its group, not for every user. Only a regular file
  // is opened: a symbolic link at `path` is refused (ELOOP) rather than
  // followed, so nobody can plant one to have another file appended to or
  // created; a folder fails with EISDIR and a FIFO, socket or device with
  // EINVAL, without waiting for a FIFO's other end.
  static std::unique_ptr<TextFile> OpenForAppend(const std::string& path, unsigned share);

  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool Write(std::string_view text);

 private:
  explicit TextFile(FileHandle fd) : fd_(fd) {}
  FileHandle fd_;
};

// Converts "\n" to "\r\n".
std::string ToTextMode(std::string_view text);

// ToTextMode into `out`, which holds at least twice the size of `text`;
// returns the bytes written.
size_t ConvertToTextMode(std::string_view text, char* out);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_TEXT_FILE_H_
