// Converting a call's result to the type its caller asked for.
#ifndef DEVEDU_FRAMEWORK_AUTOMATION_VARIANT_CONVERSION_H_
#define DEVEDU_FRAMEWORK_AUTOMATION_VARIANT_CONVERSION_H_

#include "devedu/automation.h"

namespace devedu::framework {

// Changes `value` in place to `type`. A value of that type already stays.
// Among VT_I2, VT_I4, VT_R4, VT_R8 and VT_BOOL: reals become integers
// rounded half to even, a boolean is -1 (true) or 0 as a number, any number
// but 0 is true. DISP_E_OVERFLOW, with `value` unchanged, when the number
// does not fit; DISP_E_TYPEMISMATCH for any other pair of types.
HRESULT ChangeVariantType(VARIANT& value, VARTYPE type);

// The platform's part: `value` of one of those types changed to another of
// them, as above; DISP_E_OVERFLOW when it does not fit.
HRESULT ChangeNumberType(VARIANT& value, VARTYPE type);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_AUTOMATION_VARIANT_CONVERSION_H_
