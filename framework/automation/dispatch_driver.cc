// COleDispatchDriver: calls an object with C++ values and turns its answers
// into results and framework exceptions.
#include <memory>
#include <utility>

#include "devedu/automation.h"
#include "framework/automation/automation_text.h"
#include "framework/automation/dispatch_arguments.h"
#include "framework/automation/variant_conversion.h"

namespace {

using devedu::framework::AnsiOfSysString;
using devedu::framework::WithFrameworkMemoryErrors;

// These are the only types a result may be asked for in, and VT_EMPTY means no result; StoreResult
// writes only these.
bool IsReturnType(VARTYPE type) {
  switch (type) {
    case VT_EMPTY:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

// The automation error an object reports; its texts are released with it.
struct CallError {
  // Zero-initialized, so the destructor frees only null texts when the object fills in nothing;
  // SysFreeString accepts null.
  EXCEPINFO info{};
  CallError() = default;
  ~CallError() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  CallError(const CallError&) = delete;
  CallError& operator=(const CallError&) = delete;
};

// The exception is held by unique_ptr so that it is freed if converting a text throws; release
// hands ownership to the throw.
COleDispatchException* NewDispatchException(const EXCEPINFO& info) {
  auto exception = std::make_unique<COleDispatchException>(
      AnsiOfSysString(info.bstrDescription).c_str(), info.dwHelpContext, info.wCode);
  exception->m_strSource = AnsiOfSysString(info.bstrSource);
  exception->m_strHelpFile = AnsiOfSysString(info.bstrHelpFile);
  exception->m_scError = info.scode;
  return exception.release();
}

[[noreturn]] void ThrowCallFailure(HRESULT code, EXCEPINFO& info) {
  // Every failure other than DISP_E_EXCEPTION carries no object texts and becomes a COleException
  // with its code.
  if (code != DISP_E_EXCEPTION) AfxThrowOleException(code);
#if defined(_WIN32)
  // A COM object may leave the error's texts to a function it names, run
  // only when someone reads them.
  if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
#endif
  // The texts are copied out here, and the caller's CallError frees the originals as the throw
  // unwinds it.
  throw WithFrameworkMemoryErrors([&info] { return NewDispatchException(info); });
}

// Converts `result` to `type` and stores it through `place` (see
// InvokeHelperV for what `place` points at).
void StoreResult(VARIANT& result, VARTYPE type, void* place) {
  // Conversion comes before `place` is touched, so a failed conversion leaves the caller's
  // variable as it was.
  const HRESULT changed = devedu::framework::ChangeVariantType(result, type);
  if (FAILED(changed)) AfxThrowOleException(changed);
  // A null place still converts first, so a result that cannot be converted still throws.
  if (!place) return;
  switch (type) {
    case VT_I2:
      *static_cast<std::int16_t*>(place) = result.iVal;
      break;
    case VT_I4:
      *static_cast<LONG*>(place) = result.lVal;
      break;
    case VT_R4:
      *static_cast<float*>(place) = result.fltVal;
      break;
    case VT_R8:
      *static_cast<double*>(place) = result.dblVal;
      break;
    case VT_BOOL:
      *static_cast<BOOL*>(place) = result.boolVal != 0 ? TRUE : FALSE;
      break;
    case VT_BSTR:
      WithFrameworkMemoryErrors(
          [&] { *static_cast<CString*>(place) = AnsiOfSysString(result.bstrVal); });
      break;
    default:
      break;
  }
}

}  // namespace

// With no object, every InvokeHelper call returns at once.
COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(nullptr), m_bAutoRelease(TRUE) {}

COleDispatchDriver::COleDispatchDriver(IDispatch* dispatch, BOOL auto_release)
    : m_lpDispatch(dispatch), m_bAutoRelease(auto_release) {}

COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

// The previous object goes first, released if it was owned, so attaching null only lets go.
void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL auto_release) {
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = auto_release;
}

IDispatch* COleDispatchDriver::DetachDispatch() { return std::exchange(m_lpDispatch, nullptr); }

// The pointer is cleared before Release, so the driver never holds a released object; after
// DetachDispatch there is nothing left to release.
void COleDispatchDriver::ReleaseDispatch() {
  IDispatch* dispatch = DetachDispatch();
  if (dispatch && m_bAutoRelease) dispatch->Release();
}

// The va_list is ended on both the normal and the throwing path, since va_start needs a matching
// va_end in this same function.
void COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE return_type,
                                      void* return_value, const BYTE* parameter_types, ...) {
  va_list arguments;
  va_start(arguments, parameter_types);
  try {
    InvokeHelperV(id, flags, return_type, return_value, parameter_types, arguments);
  } catch (...) {
    va_end(arguments);
    throw;
  }
  va_end(arguments);
}

void COleDispatchDriver::InvokeHelperV(DISPID id, WORD flags, VARTYPE return_type,
                                       void* return_value, const BYTE* parameter_types,
                                       va_list arguments) {
  // Without an object the call is skipped and the result place is left untouched.
  if (!m_lpDispatch) return;
  // This is checked before any argument is read, so a bad return type never reaches the object.
  if (!IsReturnType(return_type)) AfxThrowOleException(DISP_E_BADVARTYPE);
  // Its variants live until this function returns, which is after Invoke, and are then cleared.
  devedu::framework::DispatchArguments call_arguments(parameter_types, arguments);
  DISPPARAMS params = call_arguments.params();
  // A property write must name its value DISPID_PROPERTYPUT, and put_name must outlive Invoke
  // because params points at it.
  DISPID put_name = DISPID_PROPERTYPUT;
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put_name;
    params.cNamedArgs = 1;
  }
  devedu::framework::ScopedVariant result;
  CallError error;
  UINT argument_error = 0;
  // For VT_EMPTY a null result pointer tells the object that no value is wanted.
  const HRESULT code =
      InvokeDispatch(id, flags, &params, return_type == VT_EMPTY ? nullptr : result.get(),
                     &error.info, &argument_error);
  if (FAILED(code)) ThrowCallFailure(code, error.info);
  // Skipped for VT_EMPTY, where no result variant was passed.
  if (return_type != VT_EMPTY) StoreResult(*result.get(), return_type, return_value);
}

HRESULT COleDispatchDriver::InvokeDispatch(DISPID id, WORD flags, DISPPARAMS* params,
                                           VARIANT* result, EXCEPINFO* error,
                                           UINT* argument_error) {
  // Members are invoked with a null interface id and the system default locale.
  return m_lpDispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, params, result, error,
                              argument_error);
}
