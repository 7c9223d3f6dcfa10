#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/profile.h"
#include "framework/files/regular_file_posix.h"

namespace devedu::framework {

std::optional<std::string> ReadProfileText(const std::string& path) {
  // Without waiting: a FIFO at the path would otherwise hold up the
  // library's loading, which runs before the host's main.
  struct stat info {};
  int fd = OpenRegularFile(path, O_RDONLY, &info);
  if (fd < 0) return std::nullopt;
  auto fail = [fd](int error) -> std::optional<std::string> {
    close(fd);
    SetLastError(error);
    return std::nullopt;
  };
  if (info.st_size > static_cast<off_t>(kProfileSizeLimit)) return fail(EFBIG);
  if (int fault = InjectedFault(FaultPoint::kRead)) return fail(fault);
  // One byte past the limit tells a file that grew past it since fstat.
  std::string text(static_cast<size_t>(info.st_size) + 1, '\0');
  size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (text.size() > kProfileSizeLimit) return fail(EFBIG);
      text.resize(std::min(text.size() * 2, kProfileSizeLimit + 1));
    }
    ssize_t got = read(fd, text.data() + used, text.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(errno);
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  close(fd);
  text.resize(used);
  SetLastError(0);
  return text;
}

}  // namespace devedu::framework
