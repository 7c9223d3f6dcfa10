#include "framework/base/last_error.h"
#include "framework/files/regular_file_win32.h"
#include "framework/files/text_file.h"

namespace devedu::framework {
namespace {

// What the system calls a name it could not resolve; here a symbolic link
// that is refused instead of followed.
constexpr int kErrorLinkRefused = ERROR_CANT_RESOLVE_FILENAME;

DWORD SystemShare(unsigned share) {
  return ((share & kShareRead) ? FILE_SHARE_READ : 0u) |
         ((share & kShareWrite) ? FILE_SHARE_WRITE : 0u);
}

}  // namespace

// The system enforces the share mode itself: an open that conflicts fails
// with ERROR_SHARING_VIOLATION. Opened to append only, so every write goes
// to the end of the file as one piece, whoever else appends meanwhile.
std::unique_ptr<TextFile> TextFile::OpenForAppend(const std::string& path, unsigned share) {
  BY_HANDLE_FILE_INFORMATION info{};
  HANDLE file = OpenRegularFile(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                SystemShare(share), OPEN_ALWAYS, &info,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    CloseHandle(file);
    SetLastError(kErrorLinkRefused);
    return nullptr;
  }
  SetLastError(0);
  return std::unique_ptr<TextFile>(new TextFile(file));
}

TextFile::~TextFile() { CloseHandle(fd_); }

bool TextFile::Write(std::string_view text) {
  // Texts up to a formatted log record convert on the stack; longer ones on
  // the heap. Either way the whole text goes out in one append.
  char small[2 * 2048 + 64];
  if (text.size() * 2 <= sizeof small)
    return WriteFully(fd_, small, ConvertToTextMode(text, small));
  const std::string large = ToTextMode(text);
  return WriteFully(fd_, large.data(), large.size());
}

}  // namespace devedu::framework
