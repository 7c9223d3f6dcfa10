#include "registry/guarded_dispatch.h"

#include "devedu/exception.h"

namespace devedu::registry {
namespace {

// Runs `call` under a guard without a filter: a fault writes no crash
// report; the caller only learns that the call did not return.
template <typename Call>
HRESULT Guarded(Call&& call) {
  HRESULT answer = E_FAIL;
  if (!RunGuarded([&] { answer = call(); }, nullptr)) throw ObjectFault{};
  return answer;
}

}  // namespace

HRESULT GuardedLookUp(IDispatch* object, OLECHAR* name, DISPID* id) {
  OLECHAR* names[] = {name};
  return Guarded(
      [&] { return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, id); });
}

HRESULT GuardedInvoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* error, UINT* argument_error) {
  try {
    return Guarded([&] {
      return object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, params, result, error,
                            argument_error);
    });
  } catch (const ObjectFault&) {
    if (result) VariantInit(result);
    if (error) *error = EXCEPINFO{};
    throw;
  }
}

HRESULT GuardedDispatchDriver::InvokeDispatch(DISPID id, WORD flags, DISPPARAMS* params,
                                              VARIANT* result, EXCEPINFO* error,
                                              UINT* argument_error) {
  return GuardedInvoke(m_lpDispatch, id, flags, params, result, error, argument_error);
}

}  // namespace devedu::registry
