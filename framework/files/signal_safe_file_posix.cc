#include "framework/files/signal_safe_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace devedu::framework {
namespace {

constexpr size_t kPathCapacity = 4096;

// Nothing at `path`, or a regular file of our own: the name may be taken.
bool MayReplace(const char* path) {
  struct stat info {};
  if (lstat(path, &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

// Writes `number` in decimal after `text` (zero-terminated); the end.
char* AppendDecimal(char* text, unsigned long number) {
  char digits[24];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0) *text++ = digits[--count];
  *text = '\0';
  return text;
}

// Creates "<path>.<pid>.<n>" exclusively, without following a link or
// blocking; the name goes to `temp_name`. -1 when none could be made.
int CreateTempBeside(const char* path, char* temp_name) {
  size_t length = std::strlen(path);
  if (length + 48 > kPathCapacity) return -1;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::memcpy(temp_name, path, length);
    char* end = temp_name + length;
    *end++ = '.';
    end = AppendDecimal(end, static_cast<unsigned long>(getpid()));
    *end++ = '.';
    AppendDecimal(end, attempt);
    int fd =
        open(temp_name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0640);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool CurrentFolderName(char* buffer, size_t capacity) {
  return capacity > 0 && getcwd(buffer, capacity) != nullptr;
}

bool ReplaceOwnRegularFile(const char* path, const char* bytes, size_t size) {
  if (!MayReplace(path)) return false;
  char temp_name[kPathCapacity];
  int fd = CreateTempBeside(path, temp_name);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes, size) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  // The rename replaces the name itself: whatever was planted there after
  // the check is replaced, not written through.
  if (written && rename(temp_name, path) == 0) return true;
  unlink(temp_name);
  return false;
}

}  // namespace devedu::framework
