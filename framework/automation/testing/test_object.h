// An automation object for tests: named members, each a property that holds
// a value or a member run by a function of the test's choosing (a method,
// or a property that misbehaves). It counts
// references without ever freeing itself (it lives in the test) and records
// how it was last looked up and called.
#ifndef DEVEDU_FRAMEWORK_AUTOMATION_TESTING_TEST_OBJECT_H_
#define DEVEDU_FRAMEWORK_AUTOMATION_TESTING_TEST_OBJECT_H_

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devedu/automation.h"

namespace devedu::testing {

// Variants for properties and results; a text variant owns a new BSTR.
template <typename Field>
VARIANT VariantOf(VARTYPE type, Field VARIANT::*field, Field value) {
  VARIANT made{};
  made.vt = type;
  made.*field = value;
  return made;
}
inline VARIANT I2Variant(std::int16_t n) { return VariantOf(VT_I2, &VARIANT::iVal, n); }
inline VARIANT I4Variant(LONG n) { return VariantOf(VT_I4, &VARIANT::lVal, n); }
inline VARIANT R4Variant(float n) { return VariantOf(VT_R4, &VARIANT::fltVal, n); }
inline VARIANT R8Variant(double n) { return VariantOf(VT_R8, &VARIANT::dblVal, n); }
inline VARIANT BoolVariant(bool flag) {
  return VariantOf(VT_BOOL, &VARIANT::boolVal, flag ? VARIANT_TRUE : VARIANT_FALSE);
}
inline VARIANT TextVariant(std::u16string_view text) {
  VARIANT value{};
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return value;
}

inline std::u16string TextOf(BSTR text) {
  return std::u16string(text ? text : u"", SysStringLen(text));
}

// Fills `error` with an automation error and answers DISP_E_EXCEPTION.
inline HRESULT RaiseAutomationError(EXCEPINFO* error, std::u16string_view description, WORD code) {
  error->wCode = code;
  error->bstrSource = SysAllocString(u"TestObject");
  error->bstrDescription =
      SysAllocStringLen(description.data(), static_cast<UINT>(description.size()));
  error->bstrHelpFile = SysAllocString(u"test.hlp");
  error->dwHelpContext = 42;
  return DISP_E_EXCEPTION;
}

class TestObject final : public IDispatch {
 public:
  // Runs a member, whatever the call's flags: the arguments (last first),
  // the place for its result (null when the caller wants none) and for an
  // automation error.
  using Method =
      std::function<HRESULT(const DISPPARAMS& params, VARIANT* result, EXCEPINFO* error)>;

  // What one lookup or call was given.
  struct Seen {
    bool null_iid = false;
    LCID lcid = 0;
    WORD flags = 0;
    UINT arguments = 0;
    UINT named_arguments = 0;
    DISPID first_name = 0;
    UINT names = 0;
  };

  TestObject() = default;
  ~TestObject() override {
    for (Member& member : members_) VariantClear(&member.value);
  }
  TestObject(const TestObject&) = delete;
  TestObject& operator=(const TestObject&) = delete;

  // A property that starts as `value`, which the object takes over.
  void AddProperty(std::u16string name, VARIANT value) {
    members_.push_back(Member{std::move(name), value, nullptr});
  }
  void AddMethod(std::u16string name, Method method) {
    VARIANT none{};
    members_.push_back(Member{std::move(name), none, std::move(method)});
  }
  // The property's value now (the object keeps it).
  const VARIANT& Property(std::u16string_view name) const { return Find(name)->value; }

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override { return --references_; }
  ULONG references() const { return references_; }

  const Seen& last_lookup() const { return last_lookup_; }
  const Seen& last_call() const { return last_call_; }
  int calls() const { return calls_; }

  HRESULT GetIDsOfNames(REFIID riid, OLECHAR** names, UINT count, LCID lcid, DISPID* ids) override {
    last_lookup_ = Seen{riid == IID_NULL, lcid, 0, 0, 0, 0, count};
    HRESULT answer = S_OK;
    for (UINT i = 0; i < count; ++i) {
      const Member* member = Find(names[i]);
      ids[i] = member ? static_cast<DISPID>(member - members_.data()) : DISPID_UNKNOWN;
      if (!member) answer = DISP_E_UNKNOWNNAME;
    }
    return answer;
  }

  // Nothing owned lives in this frame while a method runs, so a test
  // method may fault inside a guard.
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* error, UINT*) override {
    ++calls_;
    last_call_ = Seen{riid == IID_NULL,
                      lcid,
                      flags,
                      params->cArgs,
                      params->cNamedArgs,
                      params->cNamedArgs ? params->rgdispidNamedArgs[0] : 0,
                      0};
    if (id < 0 || static_cast<size_t>(id) >= members_.size()) return DISP_E_MEMBERNOTFOUND;
    Member& member = members_[static_cast<size_t>(id)];
    if (member.method) return member.method(*params, result, error);
    if (flags & DISPATCH_PROPERTYGET) return result ? VariantCopy(result, &member.value) : S_OK;
    if (!(flags & DISPATCH_PROPERTYPUT)) return DISP_E_MEMBERNOTFOUND;
    const bool named_put =
        params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    if (params->cArgs != 1 || (params->cNamedArgs != 0 && !named_put)) {
      return DISP_E_PARAMNOTFOUND;
    }
    return VariantCopy(&member.value, &params->rgvarg[0]);
  }

 private:
  struct Member {
    std::u16string name;
    VARIANT value;
    Method method;
  };

  const Member* Find(std::u16string_view name) const {
    for (const Member& member : members_) {
      if (member.name == name) return &member;
    }
    return nullptr;
  }

  std::vector<Member> members_;
  ULONG references_ = 1;
  Seen last_lookup_;
  Seen last_call_;
  int calls_ = 0;
};

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_AUTOMATION_TESTING_TEST_OBJECT_H_
