// Numbers converted by the library itself, with the rounding and ranges of
// the platform's variant conversion.
#include "framework/automation/variant_conversion.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace devedu::framework {
namespace {

double NumberOf(const VARIANT& value) {
  switch (value.vt) {
    case VT_I2:
      return value.iVal;
    case VT_I4:
      return value.lVal;
    case VT_R4:
      return value.fltVal;
    case VT_BOOL:
      return value.boolVal;
    default:
      return value.dblVal;
  }
}

// `number` rounded half to even when it fits [low, high], else nothing.
std::optional<double> RoundedWithin(double number, double low, double high) {
  const double rounded = std::nearbyint(number);
  if (!(rounded >= low && rounded <= high)) return std::nullopt;
  return rounded;
}

// `number` as a variant of `type`, or nothing when it does not fit.
std::optional<VARIANT> VariantOf(double number, VARTYPE type) {
  VARIANT result;
  VariantInit(&result);
  result.vt = type;
  switch (type) {
    case VT_I2: {
      auto rounded = RoundedWithin(number, INT16_MIN, INT16_MAX);
      if (!rounded) return std::nullopt;
      result.iVal = static_cast<std::int16_t>(*rounded);
      return result;
    }
    case VT_I4: {
      auto rounded = RoundedWithin(number, INT32_MIN, INT32_MAX);
      if (!rounded) return std::nullopt;
      result.lVal = static_cast<LONG>(*rounded);
      return result;
    }
    case VT_R4:
      if (std::isfinite(number) && std::fabs(number) > FLT_MAX) return std::nullopt;
      result.fltVal = static_cast<float>(number);
      return result;
    case VT_BOOL:
      result.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      return result;
    default:
      result.dblVal = number;
      return result;
  }
}

}  // namespace

HRESULT ChangeNumberType(VARIANT& value, VARTYPE type) {
  std::optional<VARIANT> changed = VariantOf(NumberOf(value), type);
  if (!changed) return DISP_E_OVERFLOW;
  value = *changed;
  return S_OK;
}

}  // namespace devedu::framework
