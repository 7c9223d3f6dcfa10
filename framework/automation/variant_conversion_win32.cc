// Numbers converted by the system (oleaut32's VariantChangeType).
#include "framework/automation/variant_conversion.h"

namespace devedu::framework {

HRESULT ChangeNumberType(VARIANT& value, VARTYPE type) {
  VARIANT converted;
  VariantInit(&converted);
  const HRESULT result = ::VariantChangeType(&converted, &value, 0, type);
  if (FAILED(result)) return result;  // `value` stays as it was
  // Only the number is taken over: the system may leave other bytes of the
  // variant as they happened to be, and results are compared whole.
  VARIANT number{};
  number.vt = type;
  switch (type) {
    case VT_I2:
      number.iVal = converted.iVal;
      break;
    case VT_I4:
      number.lVal = converted.lVal;
      break;
    case VT_R4:
      number.fltVal = converted.fltVal;
      break;
    case VT_BOOL:
      number.boolVal = converted.boolVal;
      break;
    default:
      number.dblVal = converted.dblVal;
      break;
  }
  value = number;
  return S_OK;
}

}  // namespace devedu::framework
