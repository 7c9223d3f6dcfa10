// Automation property access: an object's "Name" read and written, any
// property read as text, and a method called, each as one lookup by name
// and one invocation. The text and method calls stop every exception from
// reaching the caller; the "Name" calls let them through.
#include <cstdarg>

#include "devedu/automation.h"
#include "devedu/tq_ut.h"
#include "framework/automation/automation_text.h"
#include "framework/base/signal_stack.h"
#include "registry/guarded_dispatch.h"

namespace {

using devedu::framework::AllocAnsiSysString;
using devedu::framework::AnsiOfSysString;
using devedu::framework::ScopedSysString;
using devedu::framework::ScopedVariant;

// The identifier of the object's "Name" property, unguarded.
bool LookUpName(IDispatch* object, DISPID* id) {
  OLECHAR name[] = OLESTR("Name");
  OLECHAR* names[] = {name};
  return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, id));
}

// Writes `value` into `text` when its type has a text form; any other
// type leaves `text` as it was.
void FormatProperty(const VARIANT& value, CString& text) {
  switch (value.vt) {
    case VT_BSTR:
      text = AnsiOfSysString(value.bstrVal);
      break;
    case VT_I2:
      text.Format("%d", value.iVal);
      break;
    case VT_I4:
      text.Format("%d", static_cast<int>(value.lVal));  // LONG is long on Windows
      break;
    case VT_R4:
      text.Format("%f", static_cast<double>(value.fltVal));
      break;
    case VT_R8:
      text.Format("%f", value.dblVal);
      break;
    default:
      break;
  }
}

// Calls method `id` through the guarded dispatch driver. A framework
// exception from the call is shown to the user and ends there.
void FireReportingErrors(IDispatch* object, DISPID id, VARTYPE return_type, void* return_value,
                         const BYTE* parameter_types, va_list arguments) {
  devedu::registry::GuardedDispatchDriver driver;
  driver.AttachDispatch(object, FALSE);
  try {
    driver.InvokeHelperV(id, DISPATCH_METHOD, return_type, return_value, parameter_types,
                         arguments);
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
  }
  driver.DetachDispatch();
}

// `call` with every exception turned into false. A framework exception is
// released; the guarded calls inside turn faults into exceptions.
template <typename Call>
BOOL CatchingEverything(Call&& call) {
  try {
    return call();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return FALSE;
}

BOOL FireMethodV(IDispatch* object, const char* name, VARTYPE return_type, void* return_value,
                 const BYTE* parameter_types, va_list arguments) {
  return CatchingEverything([&] {
    ScopedSysString member(AllocAnsiSysString(name));
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(devedu::registry::GuardedLookUp(object, member.get(), &id))) return FALSE;
    FireReportingErrors(object, id, return_type, return_value, parameter_types, arguments);
    return TRUE;
  });
}

}  // namespace

BOOL TQ_UT_Safe_GetName(IDispatch* object, CString& name) {
  devedu::framework::EnsureSignalStack();
  DISPID id = DISPID_UNKNOWN;
  if (!object || !LookUpName(object, &id)) return FALSE;
  ScopedVariant result;
  DISPPARAMS none{};
  const HRESULT read = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET,
                                      &none, result.get(), nullptr, nullptr);
  if (SUCCEEDED(read) && result->vt == VT_BSTR) name = AnsiOfSysString(result->bstrVal);
  return name.IsEmpty() ? FALSE : TRUE;
}

BOOL TQ_UT_Safe_SetName(IDispatch* object, BSTR name) {
  devedu::framework::EnsureSignalStack();
  DISPID id = DISPID_UNKNOWN;
  if (!object || !LookUpName(object, &id)) return FALSE;
  VARIANT value;  // borrows the caller's string: never cleared here
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = name;
  DISPPARAMS params{&value, nullptr, 1, 0};  // one positional argument, none named
  ScopedVariant result;
  const HRESULT written = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYPUT,
                                         &params, result.get(), nullptr, nullptr);
  return SUCCEEDED(written) ? TRUE : FALSE;
}

BOOL TQ_UT_Safe_GetProp(IDispatch* object, const char* name, CString& value) {
  devedu::framework::EnsureSignalStack();
  if (!object || !name) return FALSE;
  return CatchingEverything([&] {
    ScopedSysString member(AllocAnsiSysString(name));
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(devedu::registry::GuardedLookUp(object, member.get(), &id))) return FALSE;
    ScopedVariant result;
    DISPPARAMS none{};
    if (SUCCEEDED(devedu::registry::GuardedInvoke(object, id, DISPATCH_PROPERTYGET, &none,
                                                  result.get(), nullptr, nullptr))) {
      FormatProperty(*result, value);
    }
    return value.IsEmpty() ? FALSE : TRUE;
  });
}

BOOL TQ_UT_Safe_FireMethod(IDispatch* object, const char* name, VARTYPE return_type,
                           void* return_value, const BYTE* parameter_types, ...) {
  devedu::framework::EnsureSignalStack();
  if (!object || !name) return FALSE;
  va_list arguments;
  va_start(arguments, parameter_types);
  const BOOL fired =
      FireMethodV(object, name, return_type, return_value, parameter_types, arguments);
  va_end(arguments);
  return fired;
}
