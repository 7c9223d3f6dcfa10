/*
 * Implements FileMapping on Windows file-mapping objects. ForFile checks the caller's file access
 * against what the decoded protection needs and then defers to ForDescriptor, which settles the
 * size and creates the mapping object; ForSharedMemory creates or opens a memory-backed object,
 * named or not. MapView enforces the mapping's protection and bounds before mapping a view. Every
 * function reports failure through SetLastError and sets it to 0 on success.
 */
#include "framework/base/last_error.h"
#include "framework/files/file_mapping.h"
#include "framework/files/page_protection.h"
#include "framework/files/regular_file_win32.h"
#include "framework/files/share_mode.h"
#include "framework/files/shared_file.h"

namespace devedu::framework {
namespace {

// Sets the last error and returns a value-initialized Result: a null pointer or an empty
// MappedView.
template <typename Result>
Result Fail(int error) {
  SetLastError(error);
  return Result{};
}

// The bytes of the object behind `mapping`, in whole pages: a view of all
// of it shows how far it reaches.
bool SizeOfMapping(HANDLE mapping, std::uint64_t* size) {
  // Length 0 maps the whole object, and the region it occupies is rounded to whole pages.
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) {
    SetLastErrorFromSystem();
    return false;
  }
  MEMORY_BASIC_INFORMATION region{};
  const bool known = VirtualQuery(view, &region, sizeof region) != 0;
  if (!known) SetLastErrorFromSystem();
  // The view is unmapped before returning, whether or not the query worked; the error set above is
  // kept.
  UnmapViewOfFile(view);
  *size = region.RegionSize;
  return known;
}

// The protection as the system takes it: the low byte only.
DWORD SystemProtection(std::uint32_t protection) { return protection & 0xFF; }

}  // namespace

std::unique_ptr<FileMapping> FileMapping::ForFile(FileHandle fd, unsigned file_access,
                                                  std::uint32_t protection, std::uint64_t size) {
  using Null = std::unique_ptr<FileMapping>;
  const PageProtection decoded = DecodePageProtection(protection);
  if (!decoded.valid) return Fail<Null>(kErrorInvalidParameter);
  const unsigned needed = AccessNeeded(decoded);
  // Every access bit the protection needs must be present: read-write protection over a file
  // opened only for reading is refused here.
  if ((file_access & needed) != needed) return Fail<Null>(kErrorAccessDenied);
  return ForDescriptor(fd, protection, size);
}

// The system checks the handle's access against the protection itself.
std::unique_ptr<FileMapping> FileMapping::ForDescriptor(FileHandle fd, std::uint32_t protection,
                                                        std::uint64_t size) {
  using Null = std::unique_ptr<FileMapping>;
  const PageProtection decoded = DecodePageProtection(protection);
  if (!decoded.valid) return Fail<Null>(kErrorInvalidParameter);
  LARGE_INTEGER file_size{};
  if (!GetFileSizeEx(fd, &file_size)) {
    SetLastErrorFromSystem();
    return nullptr;
  }
  const auto current = static_cast<std::uint64_t>(file_size.QuadPart);
  // Size 0 means the file's current size; an empty file then leaves nothing to map.
  if (size == 0) size = current;
  if (size == 0) return Fail<Null>(kErrorInvalidParameter);
  // A mapping larger than the file grows it, which only a writable protection may do.
  if (size > current && !decoded.write) return Fail<Null>(kErrorAccessDenied);
  HANDLE mapping =
      CreateFileMappingW(fd, nullptr, SystemProtection(protection), static_cast<DWORD>(size >> 32),
                         static_cast<DWORD>(size), nullptr);
  if (!mapping) {
    SetLastErrorFromSystem();
    return nullptr;
  }
  SetLastError(0);
  return std::unique_ptr<FileMapping>(new FileMapping(mapping, protection, size));
}

// A name that exists is opened as it is; its size is then what the system
// reserved for it, in whole pages.
std::unique_ptr<FileMapping> FileMapping::ForSharedMemory(const std::string& name,
                                                          std::uint32_t protection,
                                                          std::uint64_t size) {
  using Null = std::unique_ptr<FileMapping>;
  const PageProtection decoded = DecodePageProtection(protection);
  if (!decoded.valid) return Fail<Null>(kErrorInvalidParameter);
  const std::wstring wide = WidePath(name);
  // An empty name becomes a null name, which makes an unnamed object.
  const wchar_t* object = name.empty() ? nullptr : wide.c_str();
  HANDLE mapping = nullptr;
  if (size == 0) {
    // Nothing to create: only an existing name can be opened.
    if (!object) return Fail<Null>(kErrorInvalidParameter);
    mapping = OpenFileMappingW(decoded.write ? FILE_MAP_WRITE | FILE_MAP_READ : FILE_MAP_READ,
                               FALSE, object);
    if (!mapping) {
      const DWORD error = ::GetLastError();
      // A name that does not exist is reported as an invalid parameter, the same EINVAL the POSIX
      // tests expect.
      return Fail<Null>(error == ERROR_FILE_NOT_FOUND ? kErrorInvalidParameter
                                                      : static_cast<int>(error));
    }
  } else {
    // INVALID_HANDLE_VALUE backs the object by the paging file rather than by a file.
    mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, SystemProtection(protection),
                                 static_cast<DWORD>(size >> 32), static_cast<DWORD>(size), object);
    if (!mapping) {
      SetLastErrorFromSystem();
      return nullptr;
    }
  }
  // GetLastError is read straight after the create call: ERROR_ALREADY_EXISTS means the name was
  // opened, not made. Unnamed objects and opened names count as not created.
  const bool created = object && size != 0 && ::GetLastError() != ERROR_ALREADY_EXISTS;
  std::unique_ptr<FileMapping> result(new FileMapping(mapping, protection, size));
  result->created_ = created;
  // An object made elsewhere may be larger than asked for, so its size is measured; when that
  // fails the new FileMapping is dropped and its handle closed.
  if (!created && object && !SizeOfMapping(mapping, &result->size_)) return nullptr;
  SetLastError(0);
  return result;
}

FileMapping::~FileMapping() { CloseHandle(fd_); }

MappedView FileMapping::MapView(std::uint32_t access, std::uint64_t offset, size_t length) const {
  const PageProtection protection = DecodePageProtection(protection_);
  // A copy view is one whose only bit, execute aside, is copy; copy with write counts as a write
  // view.
  const bool copy = (access & ~kFileMapExecute) == kFileMapCopy;
  const bool write = access & kFileMapWrite;
  const bool execute = access & kFileMapExecute;
  // An access with no read, write or copy bit asks for nothing.
  if (!copy && !write && !(access & kFileMapRead)) return Fail<MappedView>(kErrorInvalidParameter);
  if ((write && !protection.write) || (execute && !protection.execute)) {
    return Fail<MappedView>(kErrorAccessDenied);
  }
  // Offsets must be multiples of PageSize and lie inside the mapping.
  if (offset % PageSize() != 0 || offset >= size_) return Fail<MappedView>(kErrorInvalidParameter);
  // Length 0 takes the rest: size 14 at offset 0 gives 14.
  if (length == 0) length = static_cast<size_t>(size_ - offset);
  if (length > size_ - offset) return Fail<MappedView>(kErrorInvalidParameter);
  void* address = MapViewOfFile(fd_, access, static_cast<DWORD>(offset >> 32),
                                static_cast<DWORD>(offset), length);
  if (!address) {
    SetLastErrorFromSystem();
    return {};
  }
  SetLastError(0);
  return {address, length};
}

bool UnmapView(const MappedView& view) {
  if (!UnmapViewOfFile(view.address)) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

bool FlushView(void* address, size_t length) {
  if (!FlushViewOfFile(address, length)) {
    SetLastErrorFromSystem();
    return false;
  }
  SetLastError(0);
  return true;
}

size_t PageSize() {
  // The allocation granularity, not the page size, is used because view offsets must be multiples
  // of it; it is read once and kept.
  static const size_t granularity = [] {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<size_t>(info.dwAllocationGranularity);
  }();
  return granularity;
}

}  // namespace devedu::framework
