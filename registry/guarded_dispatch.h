// Calls into an automation object under a structured-exception guard. A
// fault inside the object's code comes back as an ObjectFault exception,
// thrown once the guard has returned, so that everything the caller owns
// unwinds as usual; nothing that owns memory lives inside the guard.
#ifndef DEVEDU_REGISTRY_GUARDED_DISPATCH_H_
#define DEVEDU_REGISTRY_GUARDED_DISPATCH_H_

#include "devedu/automation.h"

namespace devedu::registry {

// The object faulted (an access violation, a divide by zero, ...).
struct ObjectFault {};

// Looks up one name (IID_NULL, LOCALE_SYSTEM_DEFAULT).
HRESULT GuardedLookUp(IDispatch* object, OLECHAR* name, DISPID* id);

// Invokes member `id` (IID_NULL, LOCALE_SYSTEM_DEFAULT). After a fault
// `result` and `error` (when given) are made empty without releasing what
// they held: the object may have left them half written.
HRESULT GuardedInvoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* error, UINT* argument_error);

// A dispatch driver whose one call into the object is GuardedInvoke.
class GuardedDispatchDriver final : public COleDispatchDriver {
 protected:
  HRESULT InvokeDispatch(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* error, UINT* argument_error) override;
};

}  // namespace devedu::registry

#endif  // DEVEDU_REGISTRY_GUARDED_DISPATCH_H_
