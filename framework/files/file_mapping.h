// File mappings and their views the way the client's platform offers them:
// a mapping is made from an open file or from shared memory (named, so that
// other processes can open it, or unnamed), with a page protection; views
// of it are mapped with an access the protection must allow. Protections
// and accesses are given as that platform's flags.
//
// On Windows named mappings are the system's own named file mappings in the
// session's object namespace, and what follows is the system's behaviour
// there. On POSIX systems they are shared memory objects: the name gets one
// leading '/',
// and any other '/' in it becomes '_'. Opening a name that exists attaches
// to the existing object whatever size is asked for, when the object belongs
// to the effective user and grants nothing to anyone else (else EACCES).
// A name lives while any mapping of it, in any process, is open: the last
// one destroyed removes it, and an object whose mappings have all gone
// without removing it (their processes were killed) is removed by the next
// open, which then makes a new one. Views do not keep a name: views still
// mapped stay valid, but once their mappings are gone later opens of the
// name make a new object. Objects are readable and writable by the
// creating user only.
#ifndef DEVEDU_FRAMEWORK_FILES_FILE_MAPPING_H_
#define DEVEDU_FRAMEWORK_FILES_FILE_MAPPING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/files/file_handle.h"

namespace devedu::framework {

// Page protection of a mapping (exactly one; attribute bits above the low
// byte are accepted and have no effect).
inline constexpr std::uint32_t kPageReadOnly = 0x02;
inline constexpr std::uint32_t kPageReadWrite = 0x04;
inline constexpr std::uint32_t kPageWriteCopy = 0x08;
inline constexpr std::uint32_t kPageExecuteRead = 0x20;
inline constexpr std::uint32_t kPageExecuteReadWrite = 0x40;
inline constexpr std::uint32_t kPageExecuteWriteCopy = 0x80;

// Access of a view (any combination).
inline constexpr std::uint32_t kFileMapCopy = 0x01;
inline constexpr std::uint32_t kFileMapWrite = 0x02;
inline constexpr std::uint32_t kFileMapRead = 0x04;
inline constexpr std::uint32_t kFileMapExecute = 0x20;
inline constexpr std::uint32_t kFileMapAllAccess = 0xF001F;

struct MappedView {
  void* address = nullptr;
  size_t length = 0;
  explicit operator bool() const { return address != nullptr; }
};

class FileMapping {
 public:
  // A mapping of the open file `fd`, which may be used as `file_access`
  // says (kAccessRead, kAccessWrite, kAccessExecute). The protection must be
  // one that access allows (reading for every protection, writing too for
  // the read-write ones, executing for the executable ones), else EACCES.
  // `size` 0 maps the file as large as it is, and then an empty file fails
  // (EINVAL); a larger size grows the file when the protection allows
  // writing and fails (EACCES) otherwise. The mapping keeps its own
  // descriptor. Null with the last error set on failure.
  static std::unique_ptr<FileMapping> ForFile(FileHandle fd, unsigned file_access,
                                              std::uint32_t protection, std::uint64_t size);

  // The same for a descriptor the caller opened: the access is what it was
  // opened with (read-only, write-only or both; never executing).
  static std::unique_ptr<FileMapping> ForDescriptor(FileHandle fd, std::uint32_t protection,
                                                    std::uint64_t size);

  // Shared memory of `size` bytes (zeroed), named `name` or unnamed when it
  // is empty; an existing name is opened as it is (see created()). `size` 0
  // is refused (EINVAL) for a new object. Processes creating one new name at
  // once all get the same object.
  static std::unique_ptr<FileMapping> ForSharedMemory(const std::string& name,
                                                      std::uint32_t protection, std::uint64_t size);

  // Closes the mapping; removes the name of a named object when no other
  // mapping of it is open. In a forked child, a mapping its parent made is
  // closed without touching the name.
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Maps `length` bytes from `offset` (a multiple of the page size, else
  // EINVAL) with `access`; `length` 0 maps to the end of the mapping. Fails
  // (EACCES) when the protection does not allow the access, and (EINVAL)
  // for no access or a range beyond the mapping. A view asked with
  // kFileMapCopy alone (or with kFileMapExecute) is a private copy that takes
  // changes to itself only; any access with kFileMapWrite (kFileMapAllAccess
  // included) is shared, its writes reach the object or file. Empty, with
  // the last error set, on failure.
  MappedView MapView(std::uint32_t access, std::uint64_t offset, size_t length) const;

  std::uint64_t size() const { return size_; }
  // True when ForSharedMemory made the named object, false when it existed.
  bool created() const { return created_; }

 private:
  FileMapping(FileHandle fd, std::uint32_t protection, std::uint64_t size)
      : fd_(fd), protection_(protection), size_(size) {}
  FileHandle fd_;  // the mapped file or object; on Windows the mapping itself
  std::uint32_t protection_;
  std::uint64_t size_;
  std::string object_;  // the held object's name; empty when unnamed
  int holder_ = 0;      // the process that holds it
  bool created_ = false;
};

// Unmaps a view. False, with the last error set, when the system refuses.
bool UnmapView(const MappedView& view);

// Writes the changed pages of `length` bytes from `address`, inside a
// shared view, to the file, and waits until they are written.
bool FlushView(void* address, size_t length);

// The system's page size: view offsets are multiples of it. On Windows
// this is the allocation granularity (64 KiB), which view offsets there
// must be multiples of.
size_t PageSize();

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_FILE_MAPPING_H_
