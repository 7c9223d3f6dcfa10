#include "framework/automation/variant_conversion.h"

namespace devedu::framework {
namespace {

bool IsNumeric(VARTYPE type) {
  return type == VT_I2 || type == VT_I4 || type == VT_R4 || type == VT_R8 || type == VT_BOOL;
}

}  // namespace

HRESULT ChangeVariantType(VARIANT& value, VARTYPE type) {
  if (value.vt == type) return S_OK;
  // The system's conversion also reads numbers from text and writes them as
  // text; results here convert only among numbers and booleans.
  if (!IsNumeric(value.vt) || !IsNumeric(type)) return DISP_E_TYPEMISMATCH;
  return ChangeNumberType(value, type);
}

}  // namespace devedu::framework
