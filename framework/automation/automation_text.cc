#include "framework/automation/automation_text.h"

#include "framework/base/code_page.h"

namespace devedu::framework {

BSTR AllocAnsiSysString(std::string_view ansi) {
  const std::u16string units = WithFrameworkMemoryErrors([ansi] { return AnsiToUtf16(ansi); });
  BSTR text = SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
  if (!text) AfxThrowMemoryException();
  return text;
}

std::string AnsiOfSysString(BSTR text) {
  return Utf16ToAnsi(std::u16string_view(text ? text : u"", SysStringLen(text)));
}

}  // namespace devedu::framework
