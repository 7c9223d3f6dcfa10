// Files read and written in binary mode, whole or in pieces, through one open
// descriptor: what is checked after reading is what the descriptor still
// refers to, and what is written can be made durable before it is renamed.
#ifndef DEVEDU_FRAMEWORK_FILES_BINARY_FILE_H_
#define DEVEDU_FRAMEWORK_FILES_BINARY_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/files/file_handle.h"

namespace devedu::framework {

class InputFile {
 public:
  // Opens the regular file `path` for reading, never waiting for a FIFO's
  // writer. Null, with the last error set, when it cannot be opened, names
  // a folder (EISDIR) or a FIFO, socket or device (EINVAL).
  static std::unique_ptr<InputFile> Open(const std::string& path);

  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The size, permission bits and owner when the file was opened. On
  // Windows the bits are 0444 for a read-only file and 0666 otherwise, and
  // the owner and group are 0.
  std::int64_t size() const { return size_; }
  unsigned permissions() const { return permissions_; }
  unsigned owner() const { return owner_; }
  unsigned group() const { return group_; }
  FileHandle descriptor() const { return fd_; }

  // Reads exactly `length` bytes from `offset`. False, with the last error
  // set (EIO when the file ends first), when fewer arrive.
  bool ReadAt(std::uint64_t offset, void* buffer, size_t length);

 private:
  explicit InputFile(FileHandle fd) : fd_(fd) {}
  FileHandle fd_;
  std::int64_t size_ = 0;
  unsigned permissions_ = 0;
  unsigned owner_ = 0;
  unsigned group_ = 0;
};

enum class CreateMode {
  kTruncate,   // create, or empty an existing file (the run-time's "wb")
  kExclusive,  // create a new file; fail with EEXIST when the name exists
};

class OutputFile {
 public:
  // Opens `path` for writing as `how` says; a new file gets `permissions`
  // less the process's umask. Never waits: a FIFO without a reader fails
  // with ENXIO, and a write to a full FIFO with EAGAIN. Null, with the last
  // error set, on failure.
  static std::unique_ptr<OutputFile> Create(const std::string& path, CreateMode how,
                                            unsigned permissions = 0666);

  // Closes the file if Close() was not called.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends all `length` bytes; false (last error set) when fewer were
  // written.
  bool Write(const void* data, size_t length);

  // Flushes the written bytes to the storage device.
  bool Sync();

  // Gives the file the permission bits and, where the system allows it,
  // the owner of `original`.
  bool TakeAttributesOf(const InputFile& original);

  // Gives the file `permissions` and, where the system allows it, `owner`
  // and `group`. On Windows only the write bits count: without any the file
  // becomes read-only.
  bool SetAttributes(unsigned permissions, unsigned owner, unsigned group);

  // Closes the file; false when the system reports an error on closing.
  bool Close();

 private:
  explicit OutputFile(FileHandle fd) : fd_(fd) {}
  FileHandle fd_;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_BINARY_FILE_H_
