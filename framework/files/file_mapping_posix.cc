/*
 * Implements file mappings on POSIX with mmap. Each mapping owns one descriptor: a close-on-exec
 * copy of the caller's file, an unnamed memfd, or a named shared memory object held through
 * HoldNamedSharedMemory. ForFile checks the page protection against the file's access and grows
 * the file when asked for more than it holds. MapView turns a view access into mmap flags, and the
 * destructor releases a named object's hold before closing the descriptor.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "framework/base/last_error.h"
#include "framework/files/file_mapping.h"
#include "framework/files/named_shared_memory_posix.h"
#include "framework/files/page_protection.h"
#include "framework/files/share_mode.h"
#include "framework/files/shared_file.h"

namespace devedu::framework {
namespace {

// Sets the last error and returns an empty Result, so each failing check is a single return.
template <typename Result>
Result Fail(int error) {
  SetLastError(error);
  return Result{};
}

bool SizeOf(int fd, std::uint64_t* size) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    SetLastErrorFromSystem();
    return false;
  }
  // Only a regular file's st_size is taken as the mappable length; anything else fails with
  // EINVAL.
  if (!S_ISREG(info.st_mode)) return Fail<bool>(EINVAL);
  *size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool Resize(int fd, std::uint64_t size) {
  if (ftruncate(fd, static_cast<off_t>(size)) == 0) return true;
  SetLastErrorFromSystem();
  return false;
}

std::string SharedMemoryName(const std::string& name) {
  std::string object = "/" + name;
  // Everything after the added leading '/' is rewritten, so the name "a/b" becomes "/a_b".
  std::replace(object.begin() + 1, object.end(), '/', '_');
  return object;
}

}  // namespace

std::unique_ptr<FileMapping> FileMapping::ForFile(int fd, unsigned file_access,
                                                  std::uint32_t protection, std::uint64_t size) {
  using Null = std::unique_ptr<FileMapping>;
  const PageProtection decoded = DecodePageProtection(protection);
  if (!decoded.valid) return Fail<Null>(EINVAL);
  const unsigned needed = AccessNeeded(decoded);
  // Every access bit the protection needs must be in file_access. For example, kPageReadWrite on a
  // file opened read-only lacks the write bit and fails with EACCES.
  if ((file_access & needed) != needed) return Fail<Null>(EACCES);
  std::uint64_t file_size = 0;
  if (!SizeOf(fd, &file_size)) return nullptr;
  if (size == 0) size = file_size;
  if (size == 0) return Fail<Null>(EINVAL);
  // Growing the file needs write, so a non-writable mapping larger than the file is refused before
  // anything is duplicated.
  if (size > file_size && !decoded.write) return Fail<Null>(EACCES);
  int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    SetLastErrorFromSystem();
    return nullptr;
  }
  // Built before resizing so that a failed ftruncate closes the copied descriptor through the
  // destructor.
  std::unique_ptr<FileMapping> mapping(new FileMapping(own, protection, size));
  if (size > file_size && !Resize(own, size)) return nullptr;
  SetLastError(0);
  return mapping;
}

std::unique_ptr<FileMapping> FileMapping::ForDescriptor(int fd, std::uint32_t protection,
                                                        std::uint64_t size) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) {
    SetLastErrorFromSystem();
    return nullptr;
  }
  const int mode = flags & O_ACCMODE;
  // O_RDWR gives both bits and O_WRONLY only kAccessWrite, which every protection rejects since
  // each needs reading.
  const unsigned access = (mode == O_RDONLY || mode == O_RDWR ? kAccessRead : 0u) |
                          (mode == O_WRONLY || mode == O_RDWR ? kAccessWrite : 0u);
  return ForFile(fd, access, protection, size);
}

std::unique_ptr<FileMapping> FileMapping::ForSharedMemory(const std::string& name,
                                                          std::uint32_t protection,
                                                          std::uint64_t size) {
  using Null = std::unique_ptr<FileMapping>;
  if (!DecodePageProtection(protection).valid) return Fail<Null>(EINVAL);
  if (name.empty()) {
    if (size == 0) return Fail<Null>(EINVAL);
    // The memfd starts empty, and ftruncate both sizes it and fills it with zeros.
    int fd = memfd_create("devedu-mapping", MFD_CLOEXEC);
    if (fd < 0) {
      SetLastErrorFromSystem();
      return nullptr;
    }
    std::unique_ptr<FileMapping> mapping(new FileMapping(fd, protection, size));
    if (!Resize(fd, size)) return nullptr;
    SetLastError(0);
    return mapping;
  }
  const std::string object = SharedMemoryName(name);
  bool created = false;
  const int fd = HoldNamedSharedMemory(object, size, &created);
  if (fd < 0) return nullptr;
  std::unique_ptr<FileMapping> mapping(new FileMapping(fd, protection, size));
  mapping->object_ = object;
  mapping->holder_ = getpid();
  mapping->created_ = created;
  // An existing object keeps its own size whatever was asked, so the mapping's size is read back
  // from it.
  if (!created && !SizeOf(fd, &mapping->size_)) return nullptr;
  SetLastError(0);
  return mapping;
}

FileMapping::~FileMapping() {
  // A forked child shares its parent's hold: only the process that took it
  // lets it go.
  if (!object_.empty() && holder_ == getpid()) ReleaseNamedSharedMemory(fd_, object_);
  close(fd_);
}

MappedView FileMapping::MapView(std::uint32_t access, std::uint64_t offset, size_t length) const {
  const PageProtection protection = DecodePageProtection(protection_);
  // Only a copy access alone (executable or not) asks for a private copy;
  // with any write access the view is shared and its writes reach the object.
  const bool copy = (access & ~kFileMapExecute) == kFileMapCopy;
  const bool write = access & kFileMapWrite;
  const bool execute = access & kFileMapExecute;
  // At least one of copy, write or read is needed; 0 or execute alone is EINVAL, while
  // kFileMapAllAccess has write set and passes.
  if (!copy && !write && !(access & kFileMapRead)) return Fail<MappedView>(EINVAL);
  if ((write && !protection.write) || (execute && !protection.execute)) {
    return Fail<MappedView>(EACCES);
  }
  // With 4096-byte pages and size 10000, offset 8192 allows at most 1808 bytes, and length 0
  // becomes exactly that.
  if (offset % PageSize() != 0 || offset >= size_) return Fail<MappedView>(EINVAL);
  if (length == 0) length = static_cast<size_t>(size_ - offset);
  if (length > size_ - offset) return Fail<MappedView>(EINVAL);
  // Every view is readable. A copy view also gets PROT_WRITE, since its writes land only in its
  // private pages.
  const int prot = PROT_READ | (copy || write ? PROT_WRITE : 0) | (execute ? PROT_EXEC : 0);
  void* address =
      mmap(nullptr, length, prot, copy ? MAP_PRIVATE : MAP_SHARED, fd_, static_cast<off_t>(offset));
  if (address == MAP_FAILED) {
    SetLastErrorFromSystem();
    return {};
  }
  SetLastError(0);
  return {address, length};
}

bool UnmapView(const MappedView& view) {
  if (munmap(view.address, view.length) != 0) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

bool FlushView(void* address, size_t length) {
  // msync takes whole pages: start at the page the range begins in.
  const auto start = reinterpret_cast<std::uintptr_t>(address);
  const std::uintptr_t page_start = start - start % PageSize();
  // The length grows by the distance moved back, so the same last byte is covered. With 4096-byte
  // pages, address 0x1010 and length 0x20 sync from 0x1000 for 0x30 bytes.
  if (msync(reinterpret_cast<void*>(page_start), length + (start - page_start), MS_SYNC) != 0) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

size_t PageSize() {
  static const size_t page_size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page_size;
}

}  // namespace devedu::framework
