/*
 * Implements the binary input and output files with Windows handles. InputFile reads the size and
 * read-only attribute when it opens. Permission bits map onto that single attribute: a write bit
 * leaves the file writable, and its absence sets read-only. The owner and group are never read or
 * set here, so InputFile keeps 0 for both. Injected faults are checked before each system call,
 * and each path records the last error.
 */
#include "framework/files/binary_file.h"

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/regular_file_win32.h"

namespace devedu::framework {
namespace {

bool FailWith(int error) {
  SetLastError(error);
  return false;
}

bool FailFromSystem() {
  SetLastErrorFromSystem();
  return false;
}

// Others may read and write the file while it is open, and rename or
// delete it: a file replaced meanwhile keeps being read as it was opened.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Others may read the file being written, and rename or delete it, but not
// write it at the same time.
constexpr DWORD kShareWhileWriting = FILE_SHARE_READ | FILE_SHARE_DELETE;

// Windows keeps one read-only attribute where POSIX keeps write bits.
unsigned PermissionsOf(DWORD attributes) {
  // For example, a file with READONLY set reports 0444, and any other file reports 0666.
  return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444u : 0666u;
}

}  // namespace

std::unique_ptr<InputFile> InputFile::Open(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  // Sharing everything lets others rename or replace the file while this handle keeps reading what
  // was opened.
  HANDLE file = OpenRegularFile(path, GENERIC_READ, kShareAll, OPEN_EXISTING, &info);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  std::unique_ptr<InputFile> opened(new InputFile(file));
  opened->size_ = static_cast<std::int64_t>(SizeOf(info));
  opened->permissions_ = PermissionsOf(info.dwFileAttributes);
  SetLastError(0);
  return opened;
}

InputFile::~InputFile() { CloseHandle(fd_); }

bool InputFile::ReadAt(std::uint64_t offset, void* buffer, size_t length) {
  return ReadFullyAt(fd_, offset, buffer, length);
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path, CreateMode how,
                                               unsigned permissions) {
  if (int fault = InjectedFault(FaultPoint::kOpen)) {
    SetLastError(fault);
    return nullptr;
  }
  // Any write bit, as in 0644, gives a normal file; 0444 gives a read-only one.
  const DWORD attributes = (permissions & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  const std::wstring wide = WidePath(path);
  // FILE_READ_ATTRIBUTES lets SetAttributes read the basic information back through this same
  // handle.
  HANDLE file =
      CreateFileW(wide.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, kShareWhileWriting, nullptr,
                  how == CreateMode::kExclusive ? CREATE_NEW : CREATE_ALWAYS, attributes, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetLastErrorFromSystem();
    return nullptr;
  }
  SetLastError(0);
  return std::unique_ptr<OutputFile>(new OutputFile(file));
}

OutputFile::~OutputFile() {
  // Close leaves the handle null, so the destructor does not close it a second time.
  if (fd_) CloseHandle(fd_);
}

bool OutputFile::Write(const void* data, size_t length) {
  if (int fault = InjectedFault(FaultPoint::kWrite)) return FailWith(fault);
  return WriteFully(fd_, data, length);
}

bool OutputFile::Sync() {
  if (int fault = InjectedFault(FaultPoint::kSync)) return FailWith(fault);
  if (!FlushFileBuffers(fd_)) return FailFromSystem();
  SetLastError(0);
  return true;
}

bool OutputFile::TakeAttributesOf(const InputFile& original) {
  return SetAttributes(original.permissions(), original.owner(), original.group());
}

bool OutputFile::SetAttributes(unsigned permissions, unsigned /*owner*/, unsigned /*group*/) {
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(fd_, FileBasicInfo, &basic, sizeof basic)) {
    return FailFromSystem();
  }
  // Attributes other than read-only and normal, such as hidden or archive, are kept as they are.
  const DWORD others = basic.FileAttributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL);
  const DWORD wanted = (permissions & 0222) ? others : others | FILE_ATTRIBUTE_READONLY;
  // Normal is valid only alone, and zero would leave the attributes unchanged. So with nothing
  // else set, writable means NORMAL: for example, others = 0 with 0644 gives NORMAL, and with 0444
  // gives READONLY.
  basic.FileAttributes = wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(fd_, FileBasicInfo, &basic, sizeof basic)) {
    return FailFromSystem();
  }
  SetLastError(0);
  return true;
}

bool OutputFile::Close() {
  HANDLE file = fd_;
  // The handle is cleared before closing, so even a failed close leaves nothing for the
  // destructor.
  fd_ = nullptr;
  if (!CloseHandle(file)) return FailFromSystem();
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
