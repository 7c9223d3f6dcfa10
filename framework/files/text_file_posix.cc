#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/text_file.h"

namespace devedu::framework {

std::unique_ptr<TextFile> TextFile::OpenForAppend(const std::string& path, unsigned share) {
  if (int fault = InjectedFault(FaultPoint::kOpen)) {
    SetLastError(fault);
    return nullptr;
  }
  // O_NONBLOCK keeps the open of a FIFO from waiting; it is cleared again
  // once the descriptor is known to be a regular file.
  int fd =
      open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0640);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  auto refuse = [fd](int error) -> std::unique_ptr<TextFile> {
    close(fd);
    SetLastError(error);
    return nullptr;
  };
  struct stat info {};
  if (fstat(fd, &info) != 0) return refuse(errno);
  if (!S_ISREG(info.st_mode)) return refuse(EINVAL);
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(errno);
  if (!ClaimShareMode(fd, kAccessWrite, share)) return refuse(GetLastError());
  return std::unique_ptr<TextFile>(new TextFile(fd));
}

TextFile::~TextFile() { close(fd_); }

bool TextFile::Write(std::string_view text) {
  // Texts up to a formatted log record convert on the stack; longer ones on
  // the heap. Either way the whole text goes out in one append.
  char small[2 * 2048 + 64];
  std::string large;
  const char* data = small;
  size_t left = 0;
  if (text.size() * 2 <= sizeof small) {
    left = ConvertToTextMode(text, small);
  } else {
    large = ToTextMode(text);
    data = large.data();
    left = large.size();
  }
  while (left > 0) {
    ssize_t written = write(fd_, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      SetLastErrorFromErrno();
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
