#include <string>

#include "devedu/types.h"
#include "framework/base/code_page.h"
#include "framework/base/last_error.h"
#include "framework/process/module_path.h"

namespace devedu::framework {

std::string ExecutablePath() {
  // The name is cut to the buffer without an error code on older systems,
  // so the buffer grows until the name fits with room to spare.
  std::u16string name(MAX_PATH, u'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(name.size());
    const DWORD length =
        ::GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(name.data()), size);
    if (length == 0) {
      SetLastErrorFromSystem();
      return {};
    }
    if (length < size - 1) {
      name.resize(length);
      break;
    }
    if (name.size() >= 32768) {
      SetLastError(kErrorInsufficientBuffer);
      return {};
    }
    name.resize(name.size() * 2);
  }
  SetLastError(0);
  return Utf16ToAnsi(name);
}

}  // namespace devedu::framework
