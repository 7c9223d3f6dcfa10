// An automation object for tests: named members, each a property that holds
// a value or a member run by a function of the test's choosing (a method,
// or a property that misbehaves). It counts
// references without ever freeing itself (it lives in the test) and records
// how it was last looked up and called.
#ifndef DEVEDU_FRAMEWORK_AUTOMATION_TESTING_TEST_OBJECT_H_
#define DEVEDU_FRAMEWORK_AUTOMATION_TESTING_TEST_OBJECT_H_

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devedu/automation.h"

namespace devedu::testing {

// A new automation string of `text`, which the caller releases.
inline BSTR SysText(std::u16string_view text) {
  BSTR made = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
  if (made) std::copy(text.begin(), text.end(), made);
  return made;
}

// The units of `text` (null: none); automation characters are UTF-16 units
// on every platform, of a distinct type on Windows.
inline std::u16string TextOf(const OLECHAR* text, UINT length) {
  return std::u16string(text, text + length);
}
inline std::u16string TextOf(BSTR text) { return TextOf(text, SysStringLen(text)); }
// A zero-terminated text, such as a name passed to GetIDsOfNames (BSTR and
// OLECHAR* are the same type: the name says which is meant).
inline std::u16string NameOf(const OLECHAR* text) {
  return TextOf(text, static_cast<UINT>(std::char_traits<OLECHAR>::length(text)));
}

// `text` in automation characters, for names passed to GetIDsOfNames.
inline std::basic_string<OLECHAR> OleText(std::u16string_view text) {
  return std::basic_string<OLECHAR>(text.begin(), text.end());
}

// Variants for properties and results, made from zeros; a text variant
// owns a new BSTR.
inline VARIANT I2Variant(std::int16_t n) {
  VARIANT made{};
  made.vt = VT_I2;
  made.iVal = n;
  return made;
}
inline VARIANT I4Variant(LONG n) {
  VARIANT made{};
  made.vt = VT_I4;
  made.lVal = n;
  return made;
}
inline VARIANT R4Variant(float n) {
  VARIANT made{};
  made.vt = VT_R4;
  made.fltVal = n;
  return made;
}
inline VARIANT R8Variant(double n) {
  VARIANT made{};
  made.vt = VT_R8;
  made.dblVal = n;
  return made;
}
inline VARIANT BoolVariant(bool flag) {
  VARIANT made{};
  made.vt = VT_BOOL;
  made.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return made;
}
inline VARIANT TextVariant(std::u16string_view text) {
  VARIANT made{};
  made.vt = VT_BSTR;
  made.bstrVal = SysText(text);
  return made;
}

// Fills `error` with an automation error and answers DISP_E_EXCEPTION.
inline HRESULT RaiseAutomationError(EXCEPINFO* error, std::u16string_view description, WORD code) {
  error->wCode = code;
  error->bstrSource = SysText(u"TestObject");
  error->bstrDescription = SysText(description);
  error->bstrHelpFile = SysText(u"test.hlp");
  error->dwHelpContext = 42;
  return DISP_E_EXCEPTION;
}

// A COM object is destroyed by its own Release, never through a pointer to
// the system's IDispatch, whose destructor is not virtual.
#if defined(_WIN32)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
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
  ~TestObject() {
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

#if defined(_WIN32)
  // A COM object answers for the interfaces it implements; this one has
  // no type information.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (riid != IID_IUnknown && riid != IID_IDispatch) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
#endif
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  ULONG references() const { return references_; }

  const Seen& last_lookup() const { return last_lookup_; }
  const Seen& last_call() const { return last_call_; }
  int calls() const { return calls_; }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, OLECHAR** names, UINT count, LCID lcid,
                                          DISPID* ids) override {
    last_lookup_ = Seen{riid == IID_NULL, lcid, 0, 0, 0, 0, count};
    HRESULT answer = S_OK;
    for (UINT i = 0; i < count; ++i) {
      const Member* member = Find(NameOf(names[i]));
      ids[i] = member ? static_cast<DISPID>(member - members_.data()) : DISPID_UNKNOWN;
      if (!member) answer = DISP_E_UNKNOWNNAME;
    }
    return answer;
  }

  // Nothing owned lives in this frame while a method runs, so a test
  // method may fault inside a guard.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* error,
                                   UINT*) override {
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
#if defined(_WIN32)
#pragma GCC diagnostic pop
#endif

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_AUTOMATION_TESTING_TEST_OBJECT_H_
