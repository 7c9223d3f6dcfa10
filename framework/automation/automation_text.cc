#include "framework/automation/automation_text.h"

#include <algorithm>

#include "framework/base/code_page.h"

namespace devedu::framework {

BSTR AllocAnsiSysString(std::string_view ansi) {
  const std::u16string units = WithFrameworkMemoryErrors([ansi] { return AnsiToUtf16(ansi); });
  BSTR text = NewSysString(nullptr, static_cast<UINT>(units.size()));
  if (!text) AfxThrowMemoryException();
  std::copy(units.begin(), units.end(), text);
  return text;
}

std::string AnsiOfSysString(BSTR text) { return Utf16ToAnsi(Utf16OfSysString(text)); }

std::u16string Utf16OfSysString(BSTR text) {
  // Copied unit by unit: on Windows the two character types are distinct.
  return std::u16string(text, text + SysStringLen(text));
}

}  // namespace devedu::framework
