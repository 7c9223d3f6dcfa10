/*
 * Reads a settings file whole on Windows. OpenRegularFile opens it for reading while others may
 * still read, write or delete it. The size taken from the handle is checked against
 * kProfileSizeLimit, and the file is then read into a buffer one byte larger than the limit.
 */
#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/profile.h"
#include "framework/files/regular_file_win32.h"

namespace devedu::framework {

std::optional<std::string> ReadProfileText(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  HANDLE file =
      OpenRegularFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      OPEN_EXISTING, &info);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  auto fail = [file](int error) -> std::optional<std::string> {
    CloseHandle(file);
    SetLastError(error);
    return std::nullopt;
  };
  if (SizeOf(info) > kProfileSizeLimit) return fail(kErrorFileTooLarge);
  if (int fault = InjectedFault(FaultPoint::kRead)) return fail(fault);
  // One byte past the limit tells a file that grew past it since it was
  // opened.
  std::string text(kProfileSizeLimit + 1, '\0');
  size_t used = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, text.data() + used, static_cast<DWORD>(text.size() - used), &got,
                  nullptr)) {
      return fail(static_cast<int>(::GetLastError()));
    }
    if (got == 0) break;
    used += got;
    // Filling the spare byte means the file now holds more than the limit, so it reads as too
    // large rather than cut short.
    if (used == text.size()) return fail(kErrorFileTooLarge);
  }
  CloseHandle(file);
  text.resize(used);
  SetLastError(0);
  return text;
}

}  // namespace devedu::framework
