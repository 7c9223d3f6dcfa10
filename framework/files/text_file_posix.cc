#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/last_error.h"
#include "framework/files/regular_file_posix.h"
#include "framework/files/share_mode_posix.h"
#include "framework/files/text_file.h"

namespace devedu::framework {

std::unique_ptr<TextFile> TextFile::OpenForAppend(const std::string& path, unsigned share) {
  // Readable as well as writable: the share claims are read locks.
  int fd = OpenRegularFile(path, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW, nullptr, 0640);
  if (fd < 0) return nullptr;
  std::unique_ptr<TextFile> file(new TextFile(fd));
  if (!ClaimShareMode(fd, kAccessWrite, share)) return nullptr;  // the last error is the claim's
  return file;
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
      SetLastErrorFromSystem();
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  SetLastError(0);
  return true;
}

}  // namespace devedu::framework
