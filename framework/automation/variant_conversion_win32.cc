// Numbers converted by the system (oleaut32's VariantChangeType).
#include "framework/automation/variant_conversion.h"

namespace devedu::framework {

HRESULT ChangeNumberType(VARIANT& value, VARTYPE type) {
  // Into a zeroed copy, so that `value` stays as it was when the number
  // does not fit and no stale bytes follow a narrower result.
  VARIANT changed{};
  const HRESULT result = ::VariantChangeType(&changed, &value, 0, type);
  if (FAILED(result)) return result;
  value = changed;
  return S_OK;
}

}  // namespace devedu::framework
