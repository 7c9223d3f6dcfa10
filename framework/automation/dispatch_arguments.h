// The arguments of one dispatch call, built from a type list of VTS_ codes
// and the caller's variadic arguments.
#ifndef DEVEDU_FRAMEWORK_AUTOMATION_DISPATCH_ARGUMENTS_H_
#define DEVEDU_FRAMEWORK_AUTOMATION_DISPATCH_ARGUMENTS_H_

#include <cstdarg>
#include <vector>

#include "devedu/automation.h"

namespace devedu::framework {

// Owns the variants; they are released with the object.
class DispatchArguments {
 public:
  // Reads one argument from `arguments` per code of `types` (null: none).
  // Throws COleException(DISP_E_BADVARTYPE) at a code that is not a VTS_
  // code, before the argument it stands for is read, and CMemoryException
  // when a text cannot be allocated.
  DispatchArguments(const BYTE* types, va_list arguments);
  DispatchArguments(const DispatchArguments&) = delete;
  DispatchArguments& operator=(const DispatchArguments&) = delete;

  // The positional arguments, last first, as an object receives them.
  DISPPARAMS params();

 private:
  // A member of its own, so that the variants built before a throw in the
  // constructor are released too.
  struct Variants {
    std::vector<VARIANT> items;
    Variants() = default;
    ~Variants() {
      for (VARIANT& item : items) VariantClear(&item);
    }
    Variants(const Variants&) = delete;
    Variants& operator=(const Variants&) = delete;
  };
  Variants variants_;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_AUTOMATION_DISPATCH_ARGUMENTS_H_
