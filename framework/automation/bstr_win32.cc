// The library's own automation strings on Windows come from the system's
// allocator (oleaut32), behind the fault table.
#include "framework/automation/automation_text.h"
#include "framework/base/fault_injection.h"

namespace devedu::framework {

BSTR NewSysString(const OLECHAR* units, UINT length) {
  if (InjectedFault(FaultPoint::kAllocate)) return nullptr;
  return ::SysAllocStringLen(units, length);
}

}  // namespace devedu::framework
