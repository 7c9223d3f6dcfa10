#include "framework/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/last_error.h"

namespace devedu::framework {

std::string ToTextMode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

std::unique_ptr<TextFile> TextFile::OpenForAppend(const std::string& path, unsigned share) {
  int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  if (!ClaimShareMode(fd, kAccessWrite, share)) {
    int error = GetLastError();
    close(fd);
    SetLastError(error);
    return nullptr;
  }
  return std::unique_ptr<TextFile>(new TextFile(fd));
}

TextFile::~TextFile() { close(fd_); }

bool TextFile::Write(std::string_view text) {
  std::string bytes = ToTextMode(text);
  const char* data = bytes.data();
  size_t left = bytes.size();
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
