// Variants: making them empty, releasing what they hold, copying them.
#include "devedu/automation.h"

// Zeroes the reserved words and the number as well as the type, so empty variants compare equal
// byte for byte.
void VariantInit(VARIANT* value) {
  value->vt = VT_EMPTY;
  value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
  value->dblVal = 0;
}

HRESULT VariantClear(VARIANT* value) {
  // Only a BSTR owns memory here; every other type is simply reset.
  if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
  // Without this, clearing the target would free the source's own string before it could be
  // copied.
  if (target == source) return S_OK;
  VariantClear(target);
  if (source->vt != VT_BSTR) {
    *target = *source;
    return S_OK;
  }
  BSTR copy = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
  // The target was already cleared, so on failure it is left empty.
  if (!copy) return E_OUTOFMEMORY;
  target->vt = VT_BSTR;
  target->bstrVal = copy;
  return S_OK;
}
