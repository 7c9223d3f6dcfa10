#include <string>

#include "devedu/types.h"
#include "framework/base/code_page.h"
#include "framework/base/last_error.h"

namespace devedu::framework {

// The framework's last error is the system's own, so a failure of the
// host's own calls and one of the library's read the same way.
int GetLastError() { return static_cast<int>(::GetLastError()); }
void SetLastError(int code) { ::SetLastError(static_cast<DWORD>(code)); }

int SetLastErrorFromSystem() { return GetLastError(); }

std::string SystemErrorText(int code) {
  // Looking the text up must not change the error being explained.
  const DWORD saved = ::GetLastError();
  wchar_t* buffer = nullptr;
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  if (length != 0 && buffer != nullptr) {
    text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    // The system's sentences end with a line break.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
  }
  if (buffer != nullptr) ::LocalFree(buffer);
  ::SetLastError(saved);
  return Utf16ToAnsi(text);
}

}  // namespace devedu::framework
