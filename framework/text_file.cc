#include "framework/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/last_error.h"

namespace devedu::framework {

namespace {

// Converts `text` into `out`, which holds at least twice its size; returns
// the bytes written.
size_t ConvertToTextMode(std::string_view text, char* out) {
  size_t used = 0;
  for (char ch : text) {
    if (ch == '\n') out[used++] = '\r';
    out[used++] = ch;
  }
  return used;
}

}  // namespace

std::string ToTextMode(std::string_view text) {
  std::string out(text.size() * 2, '\0');
  out.resize(ConvertToTextMode(text, out.data()));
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
