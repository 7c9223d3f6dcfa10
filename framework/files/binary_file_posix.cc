#include "framework/files/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/regular_file_posix.h"

namespace devedu::framework {
namespace {

bool FailWith(int error) {
  SetLastError(error);
  return false;
}

template <typename File>
std::unique_ptr<File> FailWithNull(int error) {
  SetLastError(error);
  return nullptr;
}

bool FailFromErrno() {
  SetLastErrorFromSystem();
  return false;
}

}  // namespace

std::unique_ptr<InputFile> InputFile::Open(const std::string& path) {
  struct stat info {};
  int fd = OpenRegularFile(path, O_RDONLY, &info);
  if (fd < 0) return nullptr;
  std::unique_ptr<InputFile> file(new InputFile(fd));
  file->size_ = info.st_size;
  file->permissions_ = info.st_mode & 07777;
  file->owner_ = info.st_uid;
  file->group_ = info.st_gid;
  SetLastError(0);
  return file;
}

InputFile::~InputFile() { close(fd_); }

bool InputFile::ReadAt(std::uint64_t offset, void* buffer, size_t length) {
  return ReadFullyAt(fd_, offset, buffer, length);
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path, CreateMode how,
                                               unsigned permissions) {
  if (int fault = InjectedFault(FaultPoint::kOpen)) return FailWithNull<OutputFile>(fault);
  // O_NONBLOCK: the open of a FIFO without a reader fails at once (ENXIO)
  // instead of waiting for one, and a write to a FIFO nobody empties fails
  // (EAGAIN) instead of waiting; a regular file's writes are not affected.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
              (how == CreateMode::kExclusive ? O_EXCL : O_TRUNC);
  int fd = open(path.c_str(), flags, permissions);
  if (fd < 0) {
    SetLastErrorFromSystem();
    return nullptr;
  }
  SetLastError(0);
  return std::unique_ptr<OutputFile>(new OutputFile(fd));
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
}

bool OutputFile::Write(const void* data, size_t length) {
  if (int fault = InjectedFault(FaultPoint::kWrite)) return FailWith(fault);
  const auto* from = static_cast<const char*>(data);
  while (length > 0) {
    ssize_t written = write(fd_, from, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? FailFromErrno() : FailWith(EIO);
    from += written;
    length -= static_cast<size_t>(written);
  }
  SetLastError(0);
  return true;
}

bool OutputFile::Sync() {
  if (int fault = InjectedFault(FaultPoint::kSync)) return FailWith(fault);
  if (fsync(fd_) != 0) return FailFromErrno();
  SetLastError(0);
  return true;
}

bool OutputFile::TakeAttributesOf(const InputFile& original) {
  return SetAttributes(original.permissions(), original.owner(), original.group());
}

bool OutputFile::SetAttributes(unsigned permissions, unsigned owner, unsigned group) {
  // Changing the owner needs privileges the process may lack; the
  // permission bits are what matter to the file's users. The owner goes
  // first: changing it clears the set-user-ID and set-group-ID bits.
  [[maybe_unused]] int ignored = fchown(fd_, owner, group);
  if (fchmod(fd_, permissions) != 0) return FailFromErrno();
  SetLastError(0);
  return true;
}

bool OutputFile::Close() {
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return FailFromErrno();
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
