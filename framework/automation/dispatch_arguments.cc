#include "framework/automation/dispatch_arguments.h"

#include <cstring>
#include <string>

#include "framework/automation/automation_text.h"

namespace devedu::framework {
namespace {

// A caller's va_list, read here and ended when done (also on a throw).
class ArgumentReader {
 public:
  explicit ArgumentReader(va_list arguments) { va_copy(list_, arguments); }
  ~ArgumentReader() { va_end(list_); }
  ArgumentReader(const ArgumentReader&) = delete;
  ArgumentReader& operator=(const ArgumentReader&) = delete;

  va_list& list() { return list_; }

 private:
  va_list list_;
};

// A copy of `text` (null: the empty string).
BSTR WideArgument(const OLECHAR* text) {
  if (!text) return nullptr;
  BSTR copy = NewSysString(text, static_cast<UINT>(std::char_traits<OLECHAR>::length(text)));
  if (!copy) AfxThrowMemoryException();
  return copy;
}

// Fills `slot` with the next argument, which `type` describes. Variadic
// arguments arrive promoted: short and BOOL as int, float as double.
void ReadArgument(BYTE type, va_list& arguments, VARIANT& slot) {
  switch (type) {
    case VT_I2:
      slot.iVal = static_cast<std::int16_t>(va_arg(arguments, int));
      break;
    case VT_I4:
      slot.lVal = va_arg(arguments, LONG);
      break;
    case VT_R4:
      slot.fltVal = static_cast<float>(va_arg(arguments, double));
      break;
    case VT_R8:
      slot.dblVal = va_arg(arguments, double);
      break;
    case VT_BOOL:
      slot.boolVal = va_arg(arguments, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_BSTR:
      slot.bstrVal = WideArgument(va_arg(arguments, const OLECHAR*));
      break;
    case VT_BSTRA: {
      const char* text = va_arg(arguments, const char*);
      slot.bstrVal = AllocAnsiSysString(text ? text : "");
      slot.vt = VT_BSTR;
      return;
    }
    default:
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
  slot.vt = type;
}

}  // namespace

DispatchArguments::DispatchArguments(const BYTE* types, va_list arguments) {
  const size_t count = types ? std::strlen(reinterpret_cast<const char*>(types)) : 0;
  std::vector<VARIANT>& slots = variants_.items;
  WithFrameworkMemoryErrors([&slots, count] { slots.resize(count); });
  for (VARIANT& slot : slots) VariantInit(&slot);
  ArgumentReader reader(arguments);
  for (size_t i = 0; i < count; ++i) ReadArgument(types[i], reader.list(), slots[count - 1 - i]);
}

DISPPARAMS DispatchArguments::params() {
  return DISPPARAMS{variants_.items.data(), nullptr, static_cast<UINT>(variants_.items.size()), 0};
}

}  // namespace devedu::framework
