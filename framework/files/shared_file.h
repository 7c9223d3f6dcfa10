// Opening an existing file the way the client's platform does: with the
// access asked for and the sharing allowed to others given as that
// platform's flags, the share mode enforced between opens (see
// share_mode.h). The open file is what a file mapping is made from.
#ifndef DEVEDU_FRAMEWORK_FILES_SHARED_FILE_H_
#define DEVEDU_FRAMEWORK_FILES_SHARED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/files/file_handle.h"

namespace devedu::framework {

// Desired access (any combination; other bits are ignored).
inline constexpr std::uint32_t kGenericRead = 0x80000000;
inline constexpr std::uint32_t kGenericWrite = 0x40000000;
inline constexpr std::uint32_t kGenericExecute = 0x20000000;
inline constexpr std::uint32_t kGenericAll = 0x10000000;

// Share mode. Deleting (unlinking) an open file is never refused here, so
// kFileShareDelete is accepted and has no effect.
inline constexpr std::uint32_t kFileShareRead = 1;
inline constexpr std::uint32_t kFileShareWrite = 2;
inline constexpr std::uint32_t kFileShareDelete = 4;

// What an open file may be used for: kAccessRead and kAccessWrite of
// share_mode.h, and this.
inline constexpr unsigned kAccessExecute = 4;

class SharedFile {
 public:
  // Opens the existing regular file `path` with `desired_access` and
  // `share_mode`, never waiting for a FIFO's writer: read-only unless
  // writing is asked for, so read permission is enough to read. Null, with
  // the last error set, when it does not exist (ENOENT), cannot be opened
  // (EACCES, ...), is a folder (EISDIR) or a FIFO, socket or device
  // (EINVAL), or another open's share mode conflicts (kSharingViolation, at
  // once, never after waiting). Consults FaultPoint::kOpen.
  static std::unique_ptr<SharedFile> OpenExisting(const std::string& path,
                                                  std::uint32_t desired_access,
                                                  std::uint32_t share_mode);

  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // The size now. False, with the last error set, when it cannot be told.
  bool GetSize(std::uint64_t* size) const;

  // Reads exactly `length` bytes from `offset` with pread: a file another
  // process shortened meanwhile is a failed read (EIO), never a fault.
  // False with the last error set. Consults FaultPoint::kRead.
  bool ReadAt(std::uint64_t offset, void* buffer, size_t length) const;

  FileHandle descriptor() const { return fd_; }
  // kAccessRead, kAccessWrite and kAccessExecute as asked for on opening.
  unsigned access() const { return access_; }

 private:
  SharedFile(FileHandle fd, unsigned access) : fd_(fd), access_(access) {}
  FileHandle fd_;
  unsigned access_;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_SHARED_FILE_H_
